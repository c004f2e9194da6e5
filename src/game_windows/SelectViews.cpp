/*
 * Drives the upgrade panel's two bars from the current world's selected index. A tab tap runs
 * through OnBtnClick, which slides the highlight and then sends messages that switch the scene,
 * the list and the header's name; it also moves the guide on when the guide waits for that tab.
 * The header shows texts read from the world's task manager, steps the purchase count and folds
 * the panel with a tween. Both views look the world up again on use, because it may be absent or
 * have been replaced. Tab indices and UpgradeType values are the same numbers, so reordering
 * either one breaks the other.
 */
#include "game_windows/SelectViews.h"

#include "core/Send.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "engine/ui/EventSystem.h"
#include "game_windows/UpgradeWindow.h"
#include "world/GuideMgr.h"
#include "world/WorldMgr.h"

namespace {

// Null while there is no world manager, and the manager's own answer is passed on as it is, so
// callers test the result.
WorldInfo* World() {
    return WorldMgr::HasInstance() ? WorldMgr::Instance().CurWorldInfo() : nullptr;
}

// -1 stands for no world. It equals no tab's index, and the constructor checks for it before
// placing the highlight.
int CurSelectIndex() {
    const WorldInfo* w = World();
    return w ? w->CurSelectIndex : -1;
}

// Rank and battle open at a gold threshold: a hint once the player could.
bool CanUnlock(UpgradeType type) {
    // Having exactly the price is enough: with a cost of 500 and 500 gold the hint shows. A
    // missing world or scene, or one already unlocked, gives false.
    const WorldInfo* w = World();
    const BaseSceneInfo* scene = w ? w->GetSceneInfo(type) : nullptr;
    return scene && !scene->IsUnlock() && CurrencyMgr::Instance().Gold() >= scene->GetUnlockCost();
}

}  // namespace

// ---- tab bar

BottomSelectView::BottomSelectView(eng::Node* itemGO) : ItemGO(itemGO) {
    selectBGTF = itemGO ? itemGO->Find("SelectBG") : nullptr;
    selectRoot = itemGO ? itemGO->Find("SelectRoot") : nullptr;
    tipM3 = itemGO ? itemGO->Find("SelectRoot/M3/Tip") : nullptr;
    tipM4 = itemGO ? itemGO->Find("SelectRoot/M4/Tip") : nullptr;
    if (eng::Node* tabs = selectRoot.Get()) {
        for (int i = 0; i < tabs->childCount(); ++i) {
            eng::Node* tab = tabs->GetChild(i);
            auto* btn = tab->GetComponent<eng::Button>();
            if (!btn) continue;
            // The squash on tap comes with the click-effect component of the
            // effects, added to every button by their owner.
            const glm::vec3 p = tab->localPosition();
            // The tab's position is copied now, so the highlight later slides to where the tab
            // stood at construction. The listener also holds this view's address, so the view has
            // to outlive the taps.
            btn->onClick.AddListener([this, i, p] { OnBtnClick(i, p); });
        }
    }
    // The highlight starts under the list the world shows.
    const int shown = CurSelectIndex();
    if (eng::Node* bg = selectBGTF.Get(); bg && shown >= 0) Util::SetPosX(bg, TabPos(shown).x);
    RefreshTip();
}

glm::vec3 BottomSelectView::TabPos(int index) const {
    eng::Node* tabs = selectRoot.Get();
    eng::Node* tab = tabs ? tabs->GetChild(index) : nullptr;
    return tab ? tab->localPosition() : glm::vec3(0.0f);
}

// The hints are right only as of this call; when gold or an unlock changes, it has to be called
// again.
void BottomSelectView::RefreshTip() {
    Util::SetExpandActive(tipM3.Get(), CanUnlock(UpgradeType::Rank));
    Util::SetExpandActive(tipM4.Get(), CanUnlock(UpgradeType::Battle));
}

void BottomSelectView::OnBtnClick(int index, glm::vec3 p) {
    // Tapping the tab already shown sends nothing and leaves the highlight alone.
    if (index == CurSelectIndex()) return;
    // With a second finger down the tap is dropped, so two tabs pressed together cannot both
    // switch the list.
    if (const eng::EventSystem* es = eng::EventSystem::TryGet(); es && es->pointerCount() > 1)
        return;
    RefreshSelectBG(p);
    // The supplementary list has no scene of its own to switch to: the scene stays and only the
    // list changes.
    if (index != static_cast<int>(UpgradeType::Supplementary))
        Send::SendMsg(SendType::SelectScene, ObjArray{index});
    Send::SendMsg(SendType::SetSelectUpgrade, ObjArray{index});
    Send::SendMsg(SendType::RefreshTipName);

    GuideMgr& guide = GuideMgr::Instance();
    if (!guide.IsInGuide()) return;
    struct TabStep {
        int tab;
        GuideType step;
        GuideType next;
    };
    // Each row holds a tab, the guide step that waits for it and the step to check next. Tapping
    // tab 4 during ClickExtra ends that step and then checks ExtraUnlock; during any other step
    // the same tap leaves the guide as it is.
    static constexpr TabStep kSteps[] = {{0, GuideType::ClickHome, GuideType::FurnitureUnlock},
                                         {4, GuideType::ClickExtra, GuideType::ExtraUnlock},
                                         {2, GuideType::ClickRank, GuideType::RankUnlock}};
    for (const TabStep& s : kSteps) {
        if (s.tab != index || guide.CurGuideType() != s.step) continue;
        Send::SendMsg(SendType::CurGuideOver);
        guide.GuideCheck(s.next);
        return;
    }
}

void BottomSelectView::RefreshSelectBG(glm::vec3 p) {
    // A slide still running is stopped first, or two tweens would pull the highlight to different
    // tabs.
    bgMoveTW.Kill();
    if (eng::Node* bg = selectBGTF.Get()) bgMoveTW = eng::DOLocalMoveX(bg, p.x, MOVE_TIME);
}

// Unlike a tap, this jumps the highlight without a slide and pairs the Exercise scene with the
// Supplementary list. The running slide is killed first, since it would overwrite the new
// position.
void BottomSelectView::ToDefaultScene() {
    if (eng::Node* bg = selectBGTF.Get()) {
        bgMoveTW.Kill();
        Util::SetPosX(bg, TabPos(static_cast<int>(UpgradeType::Supplementary)).x);
    }
    Send::SendMsg(SendType::SelectScene, ObjArray{static_cast<int>(UpgradeType::Exercise)});
    Send::SendMsg(SendType::SetSelectUpgrade,
                  ObjArray{static_cast<int>(UpgradeType::Supplementary)});
    Send::SendMsg(SendType::RefreshTipName);
}

// Gives position() where TabPos gives localPosition(), so the result is not relative to the tab
// bar. Zero when the tab is not found.
glm::vec3 BottomSelectView::GetSelectButtonPos(int index) const {
    eng::Node* tabs = selectRoot.Get();
    eng::Node* tab = tabs ? tabs->GetChild(index) : nullptr;
    return tab ? tab->position() : glm::vec3(0.0f);
}

// ---- header

TopSelectView::TopSelectView(eng::Node* itemGO) : ItemGO(itemGO) {
    rt = itemGO ? itemGO->GetComponent<eng::RectTransform>() : nullptr;
    arrowTF = itemGO ? itemGO->Find("TopSelect/bg02/lower") : nullptr;
    btnDownUp = Util::GetChildControl<eng::Button>(itemGO, "TopSelect/bg02");
    btnUpgradeCount = Util::GetChildControl<eng::Button>(itemGO, "TopSelect/X Bg");
    txtTipName = Util::GetChildControl<eng::Text>(itemGO, "TopSelect/Image/bg/Text");
    txtUpgradeCont = Util::GetChildControl<eng::Text>(itemGO, "TopSelect/X Bg/X");
    curIsUp = true;
    if (eng::Button* b = btnDownUp.Get())
        b->onClick.AddListener<&TopSelectView::OnDownUpClick>(this);
    if (eng::Button* b = btnUpgradeCount.Get())
        b->onClick.AddListener<&TopSelectView::OnUpgradeCountClick>(this);
    if (WorldInfo* w = World()) taskMgr = &w->GetTaskMgr();
    RefreshTipName();
    RefreshUpgradeCountText();
}

void TopSelectView::RefreshTipName() {
    eng::Text* t = txtTipName.Get();
    const WorldInfo* w = World();
    if (!t || !w) return;
    const int index = w->CurSelectIndex;
    if (index == static_cast<int>(UpgradeType::Supplementary)) {
        Util::SetText(t, "Auxiliary");
        return;
    }
    // The name comes from the last unlocked task of the list; with none unlocked the previous text
    // stays.
    const TaskInfo* last = w->GetTaskMgr().GetLastUnlockTask(static_cast<UpgradeType>(index));
    if (last) Util::SetText(t, last->refTask->TipName);
}

void TopSelectView::RefreshUpgradeCountText() {
    eng::Text* t = txtUpgradeCont.Get();
    WorldInfo* w = World();
    if (!t || !w) return;
    // The world may have been loaded again since.
    taskMgr = &w->GetTaskMgr();
    const int index = w->CurSelectIndex;
    // These two lists show dashes in place of a purchase step.
    if (index == static_cast<int>(UpgradeType::Home) ||
        index == static_cast<int>(UpgradeType::Supplementary))
        t->SetText("---");
    else if (taskMgr)
        t->SetText("X" + std::to_string(taskMgr->GetCurUpgradeCount()));
}

void TopSelectView::OnUpgradeCountClick() {
    // The pointer is fetched again before use, as the world it came from may have been replaced
    // since the last refresh.
    if (WorldInfo* w = World()) taskMgr = &w->GetTaskMgr();
    if (taskMgr) taskMgr->AddUpgradeCount();
    RefreshUpgradeCountText();
    if (UpgradeWindow* w = UpgradeWindow::Instance()) w->FinishGuide();
    Send::SendMsg(SendType::RefreshUpgradeItemUpgradeCount);
}

void TopSelectView::OnDownUpClick() {
    curIsUp = !curIsUp;
    upDownTW.Kill();
    if (eng::RectTransform* r = rt.Get()) {
        const float to = curIsUp ? TOP_Y : DOWN_Y;
        eng::Handle<eng::RectTransform> h(r);
        // The tween starts from the panel's present height, so a tap in mid-fold turns it round
        // without a jump. Only y is written; x is read afresh on each step. The handle makes both
        // lambdas harmless once the transform is gone.
        upDownTW = eng::To([h] { return h ? h->anchoredPosition().y : 0.0f; },
                           [h](float y) {
                               if (eng::RectTransform* m = h.Get())
                                   m->SetAnchoredPosition({m->anchoredPosition().x, y});
                           },
                           to, FOLD_TIME, r);
    }
    RefreshArrowImage(FOLD_TIME);
    // The camera pulls back while the panel is down.
    Send::SendMsg(SendType::CameraFarChange, ObjArray{!curIsUp, FOLD_TIME});
}

void TopSelectView::RefreshArrowImage(float moveTime) {
    arrowTW.Kill();
    // The arrow is at 0 degrees while the panel is up and at 180 while it is down.
    if (eng::Node* a = arrowTF.Get())
        arrowTW = eng::DOLocalRotate(a, glm::vec3(0.0f, 0.0f, curIsUp ? 0.0f : 180.0f), moveTime);
}
