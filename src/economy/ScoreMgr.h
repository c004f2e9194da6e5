#pragma once
// Score placeholder: the bus has a kind for score changes; no rule keeps a score yet.

#include "core/Singleton.h"

class ScoreMgr : public Singleton<ScoreMgr> {
  public:
    void Init() {}
    void Clear() {}
};
