/*
 * Keeps the tutorial finger on the button the current step wants tapped. Each frame Update asks
 * GuideMgr for the step, hides the finger if another window covers the screen, and otherwise takes
 * a position from the pointerPosition hook or, when that is unset, from DefaultPointerPosition.
 * Steps that point into the scrolling list must also pass a height check, so the finger vanishes
 * when its button scrolls out of view.
 */
#include "game_windows/GuideWindow.h"

#include "core/Util.h"
#include "game_windows/UnlockWindow.h"
#include "game_windows/UpgradeWindow.h"
#include "window_framework/WindowMgr.h"
#include "world/GuideMgr.h"

void GuideWindow::InitCtrl() {
    guideRT = Util::GetChildControl<eng::RectTransform>(node(), "Finger");
}

void GuideWindow::OnClose() {
    BaseWindow::OnClose();
    IsOpen = false;
}

bool GuideWindow::PointsIntoList(GuideType step) {
    return step == GuideType::FirstUnlock || step == GuideType::SecondUnlock ||
           step == GuideType::FurnitureUnlock || step == GuideType::ExtraUnlock;
}

std::optional<glm::vec3> GuideWindow::DefaultPointerPosition(GuideType step) {
    using G = GuideType;
    // This step's button sits in UnlockWindow, so it is settled before the upgrade window is
    // required to be open.
    if (step == G::RankUnlock) {
        UnlockWindow* w = UnlockWindow::Instance();
        if (w && w->IsOpen()) return w->GetUnlockButtonPos();
        return std::nullopt;
    }
    const UpgradeWindow* upgrade = UpgradeWindow::Instance();
    if (!upgrade || !upgrade->hasOpen) return std::nullopt;
    switch (step) {
        case G::FirstUnlock:
            // The second argument counts from zero: FirstUnlock points at entry 0 of the Exercise
            // list and SecondUnlock at entry 1.
            return upgrade->GetButtonPos(UpgradeType::Exercise, 0);
        case G::SecondUnlock:
            return upgrade->GetButtonPos(UpgradeType::Exercise, 1);
        case G::ClickHome:
            return upgrade->GetSelectButtonPos(static_cast<int>(UpgradeType::Home));
        case G::FurnitureUnlock:
            return upgrade->GetButtonPos(UpgradeType::Home, 0);
        case G::ClickExtra:
            return upgrade->GetSelectButtonPos(static_cast<int>(UpgradeType::Supplementary));
        case G::ExtraUnlock:
            return upgrade->GetButtonPos(UpgradeType::Supplementary, 0);
        case G::ClickRank:
            return upgrade->GetSelectButtonPos(static_cast<int>(UpgradeType::Rank));
        default:
            return std::nullopt;
    }
}

bool GuideWindow::CoveredByOtherWindow(GuideType step) {
    // The main screen's own windows, and short notices that pass by themselves.
    static constexpr std::string_view kMainScreen[] = {
        "GuideWindow", "UpgradeWindow", "TopDataWindow", "MainWindow", "KestovMsgTipWindow"};
    if (!WindowMgr::HasInstance()) return false;
    for (const std::string& name : WindowMgr::Instance().openList) {
        bool mainScreen = false;
        for (std::string_view m : kMainScreen) mainScreen = mainScreen || name == m;
        if (mainScreen) continue;
        // UnlockWindow holds the very button RankUnlock points at, so for that step alone it does
        // not count as cover.
        if (step == GuideType::RankUnlock && name == UnlockWindow::StaticTypeName()) continue;
        return true;
    }
    return false;
}

void GuideWindow::Update() {
    const GuideMgr& guide = GuideMgr::Instance();
    eng::RectTransform* rt = guideRT.Get();
    if (!guide.IsInGuide() || !rt) return;
    const GuideType step = guide.CurGuideType();
    if (step == GuideType::None) return;
    eng::Node* finger = rt->node();
    bool show = !CoveredByOtherWindow(step);
    if (show) {
        const auto pos = pointerPosition ? pointerPosition(step) : DefaultPointerPosition(step);
        // Nowhere to point (the button is not on screen yet): no finger rather than a wrong one.
        show = pos.has_value();
        // Moved before the band check below, which reads the world height back from the finger
        // itself.
        if (pos) finger->SetPosition(*pos);
        if (show && PointsIntoList(step)) {
            const double y = finger->position().y;
            // The shift moves both edges equally: with a shift of 0.5 the band from -4.2 to -1.2
            // becomes -3.7 to -0.7, edges included.
            const double shift = UpgradeItemView::BandShift();
            show = y >= kBandMin + shift && y <= kBandMax + shift;
        }
    }
    // Touches the node only when visibility changes, not on every frame.
    if (finger->activeSelf() != show) finger->SetActive(show);
}
