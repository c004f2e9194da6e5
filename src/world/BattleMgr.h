#pragma once
// Holds the battle state the game-state machine starts.

#include "core/Singleton.h"
#include "world/BattleState.h"

class BattleMgr : public Singleton<BattleMgr> {
  public:
    BattleState state = BattleState::Wait;

    void Init() {}
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    void StartBattle();
};
