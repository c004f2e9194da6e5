/*
 * Wires the two buttons of the rating prompt: both close the window, and Yes first has RateMgr
 * open the store page.
 */
#include "game_windows/RateWindow.h"

#include "core/Util.h"
#include "game_windows/RateMgr.h"

void RateWindow::InitCtrl() {
    btnYes = Util::GetChildControl<eng::Button>(node(), YES_PATH);
    btnNo = Util::GetChildControl<eng::Button>(node(), NO_PATH);
}

void RateWindow::InitMsg() {
    if (eng::Button* b = btnYes.Get()) b->onClick.AddListener<&RateWindow::OnYesClick>(this);
    if (eng::Button* b = btnNo.Get()) b->onClick.AddListener<&RateWindow::OnNoClick>(this);
}

// Removes exactly what InitMsg added, so a listener added there needs its matching line here.
void RateWindow::ClearMsg() {
    if (eng::Button* b = btnYes.Get()) b->onClick.RemoveListener<&RateWindow::OnYesClick>(this);
    if (eng::Button* b = btnNo.Get()) b->onClick.RemoveListener<&RateWindow::OnNoClick>(this);
}

void RateWindow::OnYesClick() {
    RateMgr::Instance().ShowRate();
    WindowMgr::Instance().CloseWindow<RateWindow>();
}

void RateWindow::OnNoClick() {
    WindowMgr::Instance().CloseWindow<RateWindow>();
}
