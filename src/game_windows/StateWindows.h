#pragma once
// The screens of the battle and game-over states and the pause screen. The
// state switch opens and closes the first two; their buttons are the only
// behaviour they have: the battle's pause button, the way back to the gym
// after a game over, and resume or settings while paused.

#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"

class BattleWindow : public BaseWindowWrapper<BattleWindow> {
    ENG_COMPONENT(BattleWindow)

    BattleWindow() = default;
    BattleWindow(const BattleWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* PAUSE_PATH = "Root/Top/btnPause";
    eng::Handle<eng::Button> btnPause;
    void OnPauseClick();

  protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {
    ENG_COMPONENT(GameOverWindow)

    GameOverWindow() = default;
    GameOverWindow(const GameOverWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* BACK_PATH = "Root/BG/btnBack";
    eng::Handle<eng::Button> btnBack;
    // Back to the main game: its windows open again.
    void OnBackClick();

  protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};

class PauseWindow : public BaseWindowWrapper<PauseWindow> {
    ENG_COMPONENT(PauseWindow)

    PauseWindow() = default;
    PauseWindow(const PauseWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* RESUME_PATH = "Root/BG/btnResume";
    static constexpr const char* SETTING_PATH = "Root/BG/btnSetting";
    eng::Handle<eng::Button> btnResume;
    eng::Handle<eng::Button> btnSetting;
    void OnResumeClick();
    void OnSettingClick();

  protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};
