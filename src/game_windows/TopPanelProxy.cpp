#include "game_windows/TopPanelProxy.h"

#include "core/Util.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game_windows/SpinWindow.h"
#include "window_framework/WindowMgr.h"
#include "world/WorldMgr.h"

TopPanelProxy::TopPanelProxy(eng::Node* itemGO) : ItemGO(itemGO), Trans(itemGO) {
    tipPanelProxy = std::make_unique<TipPanelProxy>(itemGO ? itemGO->Find(TIP_PATH) : nullptr);
    timePanelProxy = std::make_unique<TimePanelProxy>(itemGO ? itemGO->Find(TIME_PATH) : nullptr);
    btnSpin = Util::GetChildControl<eng::Button>(itemGO, SPIN_PATH);
}

void TopPanelProxy::OnOpen() {
    tipPanelProxy->SetData();
    timePanelProxy->SetData();
    if (eng::Button* b = btnSpin.Get())
        b->onClick.AddListener<&TopPanelProxy::OnBtnSpinClick>(this);
}

void TopPanelProxy::OnClose() {
    tipPanelProxy->ClearData();
    timePanelProxy->ClearData();
    if (eng::Button* b = btnSpin.Get())
        b->onClick.RemoveListener<&TopPanelProxy::OnBtnSpinClick>(this);
}

void TopPanelProxy::Update() {
    timePanelProxy->Update();
    eng::Button* b = btnSpin.Get();
    if (!b) return;
    // A wheel of gold segments pays nothing before the gym earns.
    Util::SetExpandActive(b->node(), WorldMgr::Instance().PerSecondIncome() > 0.0);
    bool tipsOut = false;
    if (eng::Node* tips = tipPanelProxy->ItemGO.Get())
        for (const auto& c : tips->children())
            tipsOut = tipsOut || (c->IsAlive() && c->activeSelf());
    if (tipsOut == spinAside) return;
    spinAside = tipsOut;
    if (auto* rt = b->node()->GetComponent<eng::RectTransform>()) {
        const glm::vec2 at = rt->anchoredPosition();
        eng::DOAnchorPos(rt, {spinAside ? SPIN_ASIDE_X : 0.0f, at.y}, 0.2f).SetUpdate(true);
    }
}

void TopPanelProxy::OnBtnSpinClick() {
    WindowMgr::Instance().OpenWindow<SpinWindow>();
}

void TopPanelProxy::ShowBtn(bool isShow) {
    Util::SetExpandActive(ItemGO.Get(), isShow);
}
