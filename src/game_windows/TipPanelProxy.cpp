/*
 * Turns ShowTip messages into buttons in the tip column and fits the column's height to them.
 * Buttons are cloned from a hidden template when none is free and stay in viewList for reuse, so
 * the list grows only to the most shown at once. A tapped button frees itself and calls
 * RefreshHeight.
 */
#include "game_windows/TipPanelProxy.h"

#include <string>

#include "core/Util.h"
#include "economy/TipInfo.h"

TipPanelProxy::TipPanelProxy(eng::Node* itemGO) : ItemGO(itemGO) {
    if (itemGO) {
        rectTr = itemGO->GetComponent<eng::RectTransform>();
        gridLayout = itemGO->GetComponent<eng::GridLayoutGroup>();
        tipTemplate = itemGO->Find(TEMPLATE_PATH);
    }
    if (!tipTemplate) eng::Log::Error("TipPanelProxy: no tip button template \"tip\"");
    Util::SetExpandActive(tipTemplate.Get(), false);
}

void TipPanelProxy::SetData() {
    msgs_.Clear();
    msgs_.Add<&TipPanelProxy::ShowTip>(SendType::ShowTip, this);
}

// Only the subscription ends; buttons on show keep their tips.
void TipPanelProxy::ClearData() {
    msgs_.Clear();
}

void TipPanelProxy::ShowTip(ObjArray& objs) {
    TipInfo* info = Arg<TipInfo*>(objs, 0);
    if (!info) return;
    if (TipBtnView* view = GetTipView()) view->Show(info);
    RefreshHeight();
}

TipBtnView* TipPanelProxy::GetTipView() {
    // The search runs from the back, so the newest free button is reused before a clone is made.
    for (auto it = viewList.rbegin(); it != viewList.rend(); ++it)
        if (!(*it)->isShow) return it->get();
    eng::Node* tmpl = tipTemplate.Get();
    eng::Node* parent = tmpl ? tmpl->parent() : nullptr;
    if (!parent) return nullptr;
    eng::Node* copy = parent->AddChild(tmpl->Clone(), false);
    // "tip1", "tip2", ...: scripts and tests tap a button by its path.
    copy->SetName(std::string(TEMPLATE_PATH) + std::to_string(viewList.size() + 1));
    // The button keeps a pointer to this panel, so the panel must outlive it. Holding it by
    // unique_ptr keeps its address fixed as the list grows, which its click listener relies on.
    viewList.push_back(std::make_unique<TipBtnView>(copy, this));
    return viewList.back().get();
}

void TipPanelProxy::RefreshHeight() {
    int n = 0;
    for (auto& v : viewList) n += v->isShow;
    if (n == activeCount) return;
    activeCount = n;
    eng::RectTransform* rt = rectTr.Get();
    const eng::GridLayoutGroup* grid = gridLayout.Get();
    if (!rt || !grid) return;
    // Three buttons with cells 80 high and spacing 10 give 3 x 90 = 270.
    rt->SetSizeDelta({rt->sizeDelta().x, n * (grid->cellSize.y + grid->spacing.y)});
}
