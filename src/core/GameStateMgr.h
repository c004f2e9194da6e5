#pragma once
// Owns the game state; each switch closes the state window groups and
// opens the windows of the new state.

#include <functional>

#include "core/GameState.h"
#include "core/Singleton.h"

class GameStateMgr : public Singleton<GameStateMgr> {
  public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;
    // Closes one window group. The window manager, a layer above, plugs
    // itself in when it is made; before that there is no window to close.
    std::function<void(int group)> closeGroupWindow;
    // Opens the windows of the state just entered (the loading screen, the
    // HUD, the battle and game-over screens). The windows are a layer above:
    // start-up plugs this in; unplugged, a switch opens nothing.
    std::function<void(GameState state)> openStateWindows;

    void Init() {}
    void Clear() {}
    void SwitchState(GameState state);
};
