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

    void Init() {}
    void Clear() {}
    void SwitchState(GameState state);
};
