/*
 * Connects the buttons of three screens to window and state changes. Each window finds its buttons
 * in InitCtrl, then InitMsg and ClearMsg add and remove the same listeners, so a button added to
 * one must be added to the other. Handles are tested at each use, so a button that is not there is
 * skipped.
 */
#include "game_windows/StateWindows.h"

#include "core/GameStateMgr.h"
#include "core/Util.h"
#include "game_windows/SettingWindow.h"

void BattleWindow::InitCtrl() {
    btnPause = Util::GetChildControl<eng::Button>(node(), PAUSE_PATH);
}
void BattleWindow::InitMsg() {
    if (eng::Button* b = btnPause.Get()) b->onClick.AddListener<&BattleWindow::OnPauseClick>(this);
}
void BattleWindow::ClearMsg() {
    if (eng::Button* b = btnPause.Get())
        b->onClick.RemoveListener<&BattleWindow::OnPauseClick>(this);
}
// The battle window is not closed here; the pause screen opens in addition to it.
void BattleWindow::OnPauseClick() {
    WindowMgr::Instance().OpenWindow<PauseWindow>();
}

void GameOverWindow::InitCtrl() {
    btnBack = Util::GetChildControl<eng::Button>(node(), BACK_PATH);
}
void GameOverWindow::InitMsg() {
    if (eng::Button* b = btnBack.Get()) b->onClick.AddListener<&GameOverWindow::OnBackClick>(this);
}
void GameOverWindow::ClearMsg() {
    if (eng::Button* b = btnBack.Get())
        b->onClick.RemoveListener<&GameOverWindow::OnBackClick>(this);
}
// Only the state is switched; closing this window is left to that switch.
void GameOverWindow::OnBackClick() {
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

void PauseWindow::InitCtrl() {
    btnResume = Util::GetChildControl<eng::Button>(node(), RESUME_PATH);
    btnSetting = Util::GetChildControl<eng::Button>(node(), SETTING_PATH);
}
void PauseWindow::InitMsg() {
    if (eng::Button* b = btnResume.Get()) b->onClick.AddListener<&PauseWindow::OnResumeClick>(this);
    if (eng::Button* b = btnSetting.Get())
        b->onClick.AddListener<&PauseWindow::OnSettingClick>(this);
}
void PauseWindow::ClearMsg() {
    if (eng::Button* b = btnResume.Get())
        b->onClick.RemoveListener<&PauseWindow::OnResumeClick>(this);
    if (eng::Button* b = btnSetting.Get())
        b->onClick.RemoveListener<&PauseWindow::OnSettingClick>(this);
}
// Resuming needs no call to open the battle window, because OnPauseClick did not close it.
void PauseWindow::OnResumeClick() {
    WindowMgr::Instance().CloseWindow<PauseWindow>();
}
// The pause window is left open, so visiting the settings does not count as resuming.
void PauseWindow::OnSettingClick() {
    WindowMgr::Instance().OpenWindow<SettingWindow>();
}
