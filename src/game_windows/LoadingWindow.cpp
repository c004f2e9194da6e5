/*
 * Drives the loading bar from progress messages and fades the screen out after it is closed.
 * OnClose only starts the countdown; Update runs it on unscaled time and calls the base OnClose at
 * the end.
 */
#include "game_windows/LoadingWindow.h"

#include <algorithm>
#include <cmath>

#include "core/Util.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

void LoadingWindow::InitCtrl() {
    imgFill = Util::GetChildControl<eng::Image>(node(), FILL_PATH);
}

void LoadingWindow::OnPreOpen() {
    leaving_ = false;
    SetAlpha(1.0f);
    SetProgress(0.0f);
}

void LoadingWindow::OnClose() {
    leaving_ = true;
    leaveTime_ = -1.0f;
}

void LoadingWindow::Update() {
    if (!leaving_) return;
    leaveTime_ = leaveTime_ < 0.0f ? 0.0f : leaveTime_ + eng::Time::unscaledDeltaTime();
    // Negative during the hold, which the clamp turns into full opacity. At 0.6 seconds it is (0.6
    // - 0.4) / 0.4 = 0.5, so half transparent; at 0.8 it reaches 1 and the window closes.
    const float fade = (leaveTime_ - HOLD_TIME) / FADE_TIME;
    SetAlpha(1.0f - std::clamp(fade, 0.0f, 1.0f));
    if (fade < 1.0f) return;
    leaving_ = false;
    BaseWindow::OnClose();
    SetAlpha(1.0f);
}

void LoadingWindow::SetAlpha(float a) {
    Util::AddMissingComponent<eng::CanvasGroup>(node())->SetAlpha(a);
}

void LoadingWindow::InitMsg() {
    msgs_.Clear();
    msgs_.Add<&LoadingWindow::OnLoadingProgress>(SendType::LoadingProgress, this);
}

float LoadingWindow::Progress() const {
    const eng::Image* img = imgFill.Get();
    return img ? img->fillAmount() : 0.0f;
}

void LoadingWindow::OnLoadingProgress(ObjArray& objs) {
    const float p = Arg<float>(objs, 0, 0.0f);
    // A load only goes forward; a stray smaller value must not shrink the bar.
    SetProgress(std::max(Progress(), p));
}

void LoadingWindow::SetProgress(float p) {
    // std::clamp would let a NaN through to the image, so non-finite values leave the bar as it
    // was.
    if (!std::isfinite(p)) return;
    if (eng::Image* img = imgFill.Get()) img->SetFillAmount(std::clamp(p, 0.0f, 1.0f));
}
