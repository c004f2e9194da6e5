#pragma once
// Player placeholder: starting a battle asks it, and it has nothing to do yet.

#include "core/Singleton.h"

class PlayerMgr : public Singleton<PlayerMgr> {
  public:
    void Init() {}
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}
    void StartBattle() {}
    void OnUpdate() {}
};
