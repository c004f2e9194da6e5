/*
 * Ties the upgrade panel together: it finds the lists under the scroll viewport, keeps exactly one
 * as current, and routes bus messages to the header, the tab bar or a list. InitCtrl creates the
 * parts and opens the exercise list; later switches arrive as SelectUpgradeViewChange and go
 * through ShowUpgradeView. That method swaps the scroll content together with the list, then
 * decides whether the finger hint is shown. InitMsg and ClearMsg connect and disconnect the same
 * set of listeners.
 */
#include "game_windows/UpgradeWindow.h"

#include "core/LocalSave.h"
#include "core/Util.h"
#include "data/RefEnums.h"
#include "engine/scene/ComponentRegistry.h"
#include "window_framework/WindowControls.h"
#include "world/GuideMgr.h"
#include "world/WorldMgr.h"

namespace {
// Both the declaration and the lookups use these paths, which start at the window's own node.
constexpr const char* kScrollPath = "Root/SelectBG/ItemBG/Scroll View";
constexpr const char* kViewportPath = "Root/SelectBG/ItemBG/Scroll View/Viewport";
}  // namespace

UpgradeWindow::~UpgradeWindow() = default;

// Each path is paired with the component expected there, or with an empty name where none is
// given. A path changed in InitCtrl or InitUpgradeView has to change here too.
void RegisterUpgradeWindow() {
    eng::ComponentRegistry::Get().Register<UpgradeWindow>();
    WindowControls::Declare(
        "UpgradeWindow", {{kScrollPath, "ScrollRect"},
                          {"Root/SelectBG/TopSelect/Finger_BG", ""},
                          {"Root/SelectBG", "RectTransform"},
                          {"Root/SelectBG/TopSelect/bg02", "Button"},
                          {"Root/SelectBG/TopSelect/bg02/lower", ""},
                          {"Root/SelectBG/TopSelect/X Bg", "Button"},
                          {"Root/SelectBG/TopSelect/X Bg/X", "Text"},
                          {"Root/SelectBG/TopSelect/Image/bg/Text", "Text"},
                          {"Root/Item Bar/SelectBG", ""},
                          {"Root/Item Bar/SelectRoot", ""},
                          {"Root/Item Bar/SelectRoot/M3/Tip", ""},
                          {"Root/Item Bar/SelectRoot/M4/Tip", ""},
                          {std::string(kViewportPath) + "/Home", "VerticalLayoutGroup"},
                          {std::string(kViewportPath) + "/Exercise", "VerticalLayoutGroup"},
                          {std::string(kViewportPath) + "/Rank", "VerticalLayoutGroup"},
                          {std::string(kViewportPath) + "/Battle", "VerticalLayoutGroup"},
                          {std::string(kViewportPath) + "/Supplementary", "VerticalLayoutGroup"}});
}

void UpgradeWindow::InitCtrl() {
    scroll = Util::GetChildControl<eng::ScrollRect>(node(), kScrollPath);
    guideClick = node()->Find("Root/SelectBG/TopSelect/Finger_BG");
    selectView = std::make_unique<TopSelectView>(node()->Find("Root/SelectBG"));
    bottomSelectView = std::make_unique<BottomSelectView>(node()->Find("Root/Item Bar"));
    // Read before InitUpgradeView, which ends in RefreshGuideClick: with the flag still false
    // there, the finger could appear again for a player who has already finished this step. A save
    // without the key counts as not finished.
    m_guide = LocalSave::GetBool(GUIDE_CLICK, false);
    InitUpgradeView();
}

void UpgradeWindow::SetGuide(bool value) {
    m_guide = value;
    LocalSave::SetBool(GUIDE_CLICK, value);
}

// CurUpgradeView points into upgradeViewDic, so it is reset along with the map and must not
// outlive its entries.
void UpgradeWindow::InitUpgradeView() {
    upgradeViewDic.clear();
    CurUpgradeView = nullptr;
    eng::Node* viewport = node()->Find(kViewportPath);
    if (!viewport) {
        eng::Log::Error("UpgradeWindow: no list viewport at " + std::string(kViewportPath));
        return;
    }
    for (int i = 0; i < viewport->childCount(); ++i) {
        eng::Node* child = viewport->GetChild(i);
        // The node's name decides the list's type, so a child called "Rank" becomes the Rank list.
        // A name that is no type is logged and skipped, and the other lists still work.
        const std::optional<UpgradeType> type = ParseEnum<UpgradeType>(child->name());
        if (!type) {
            eng::Log::Error("UpgradeWindow: list " + child->name() + " names no upgrade type");
            continue;
        }
        upgradeViewDic[*type] = std::make_unique<UpgradeView>(child, *type);
    }
    // Every list is switched off first, whatever state the asset left it in, so that only the one
    // opened below is visible. Hiding builds no rows; a list that is never opened this way costs
    // none.
    for (auto& [type, view] : upgradeViewDic) view->Hide();
    ShowUpgradeView(UpgradeType::Exercise);
}

UpgradeView* UpgradeWindow::GetUpgradeView(UpgradeType type) const {
    auto it = upgradeViewDic.find(type);
    return it == upgradeViewDic.end() ? nullptr : it->second.get();
}

// A type without a list changes nothing, and the current list stays. Asking for the list already
// on screen hides and shows it again, which also refreshes it.
void UpgradeWindow::ShowUpgradeView(UpgradeType type) {
    UpgradeView* next = GetUpgradeView(type);
    if (!next) return;
    if (CurUpgradeView) CurUpgradeView->Hide();
    CurUpgradeView = next;
    if (eng::ScrollRect* s = scroll.Get()) {
        // Stops leftover scroll speed from the old list before the content is swapped, or the new
        // list would start out drifting.
        s->StopMovement();
        s->content = next->RT;
    }
    CurUpgradeView->Show();
    // Needs CurUpgradeView already switched, because the hint depends on which list is open.
    RefreshGuideClick();
}

void UpgradeWindow::OnScrollValueChange(glm::vec2) {
    if (CurUpgradeView) CurUpgradeView->CheckShow();
}

// The finger shows once the tutorial has come to ClickExtra or a later step, and only over the
// exercise list: going to Rank hides it, coming back shows it again. The test compares enum
// values, so the order of GuideType matters. Once m_guide is set, this no longer touches the node.
void UpgradeWindow::RefreshGuideClick() {
    if (m_guide) return;
    const bool show = static_cast<int>(GuideMgr::Instance().CurGuideType()) >=
                          static_cast<int>(GuideType::ClickExtra) &&
                      CurUpgradeView && CurUpgradeView->upgradeType == UpgradeType::Exercise;
    Util::SetExpandActive(guideClick.Get(), show);
}

// Works once: the flag is saved, and further calls return before writing again. The finger is
// hidden here directly because RefreshGuideClick returns early from now on.
void UpgradeWindow::FinishGuide() {
    if (m_guide) return;
    SetGuide(true);
    Util::SetExpandActive(guideClick.Get(), false);
}

// Valid indexes run from 0 to TAB_COUNT - 1; others, or a window whose tab bar isn't made yet,
// give nothing.
std::optional<glm::vec3> UpgradeWindow::GetSelectButtonPos(int selectIndex) const {
    if (!bottomSelectView || selectIndex < 0 || selectIndex >= BottomSelectView::TAB_COUNT)
        return std::nullopt;
    return bottomSelectView->GetSelectButtonPos(selectIndex);
}

// The list asked for need not be the one on screen. One whose rows were never built has no valid
// index and gives nothing.
std::optional<glm::vec3> UpgradeWindow::GetButtonPos(UpgradeType upgradeType, int index) const {
    const UpgradeView* view = GetUpgradeView(upgradeType);
    return view ? view->GetButtonPos(index) : std::nullopt;
}

void UpgradeWindow::InitMsg() {
    if (eng::ScrollRect* s = scroll.Get())
        s->onValueChanged.AddListener<&UpgradeWindow::OnScrollValueChange>(this);
    msgs_.Clear();
    msgs_.Add<&UpgradeWindow::OnGoldChange>(SendType::GoldChange, this);
    msgs_.Add<&UpgradeWindow::OnToDefaultScene>(SendType::ToDefaultScene, this);
    msgs_.Add<&UpgradeWindow::OnRefreshTipName>(SendType::RefreshTipName, this);
    msgs_.Add<&UpgradeWindow::OnAddExtraTaskView>(SendType::AddExtraTaskView, this);
    msgs_.Add<&UpgradeWindow::OnSelectUpgradeViewChange>(SendType::SelectUpgradeViewChange, this);
}

// Undoes InitMsg. The scroll listener sits on the scroll rect and not in msgs_, so it has to be
// removed separately.
void UpgradeWindow::ClearMsg() {
    if (eng::ScrollRect* s = scroll.Get())
        s->onValueChanged.RemoveListener<&UpgradeWindow::OnScrollValueChange>(this);
    msgs_.Clear();
}

// Only the tab bar's tips are redone here; the list on screen has bus handlers of its own for its
// buttons.
void UpgradeWindow::OnGoldChange(ObjArray&) {
    if (bottomSelectView) bottomSelectView->RefreshTip();
}

void UpgradeWindow::OnToDefaultScene(ObjArray&) {
    if (bottomSelectView) bottomSelectView->ToDefaultScene();
}

void UpgradeWindow::OnRefreshTipName(ObjArray&) {
    if (selectView) selectView->RefreshTipName();
}

// The row goes to the extra-levels list even while another list is open; it is then laid out when
// that list is next shown.
void UpgradeWindow::OnAddExtraTaskView(ObjArray& objs) {
    if (UpgradeView* extra = GetUpgradeView(UpgradeType::Supplementary))
        extra->AddExtraItem(Arg<TaskInfo*>(objs, 0));
}

void UpgradeWindow::OnSelectUpgradeViewChange(ObjArray& objs) {
    ShowUpgradeView(Arg<UpgradeType>(objs, 0));
    if (selectView) selectView->RefreshUpgradeCountText();
}
