#pragma once
// Owner of the tip groups, driven once per frame by the start-up component.

#include "core/Singleton.h"
#include "economy/TipGift.h"

class TipMgr : public Singleton<TipMgr> {
  public:
    TipGift tipGift;

    void Init() { tipGift.Init(); }
    void Clear() { tipGift.Clear(); }
    // Once per frame, after the world's step.
    void Update() { tipGift.m_Update(); }
};
