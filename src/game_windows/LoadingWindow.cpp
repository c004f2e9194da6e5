#include "game_windows/LoadingWindow.h"

#include <algorithm>
#include <cmath>

#include "core/Util.h"

void LoadingWindow::InitCtrl() {
    imgFill = Util::GetChildControl<eng::Image>(node(), FILL_PATH);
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
    if (!std::isfinite(p)) return;
    if (eng::Image* img = imgFill.Get()) img->SetFillAmount(std::clamp(p, 0.0f, 1.0f));
}
