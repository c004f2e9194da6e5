#include "game_windows/GuideWindow.h"

#include "core/Util.h"
#include "world/GuideMgr.h"
#include "game_windows/UnlockWindow.h"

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
    // The upgrade list's and tabs' buttons come with the upgrade window.
    if (step == GuideType::RankUnlock) {
        if (UnlockWindow* w = UnlockWindow::Instance()) return w->GetUnlockButtonPos();
    }
    return std::nullopt;
}

void GuideWindow::Update() {
    const GuideMgr& guide = GuideMgr::Instance();
    eng::RectTransform* rt = guideRT.Get();
    if (!guide.IsInGuide() || !rt) return;
    const GuideType step = guide.CurGuideType();
    if (step == GuideType::None) return;
    const auto pos = pointerPosition ? pointerPosition(step) : DefaultPointerPosition(step);
    if (!pos) return;
    eng::Node* finger = rt->node();
    finger->SetPosition(*pos);
    if (!PointsIntoList(step)) return;
    const double y = finger->position().y;
    const bool show = y >= kBandMin && y <= kBandMax;
    if (finger->activeSelf() != show) finger->SetActive(show);
}
