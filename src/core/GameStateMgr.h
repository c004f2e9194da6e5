#pragma once
// Owns the game state; each switch closes the state window groups and
// opens the windows of the new state.

#include "core/GameState.h"
#include "core/Singleton.h"

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}
    void SwitchState(GameState state);
};
