#pragma once
// Whether the tutorial is running a given step right now.

#include "world/GuideMgr.h"

inline bool InTutorialStep(GuideType step) {
    const GuideMgr& guide = GuideMgr::Instance();
    return guide.IsInGuide() && guide.CurGuideType() == step;
}
