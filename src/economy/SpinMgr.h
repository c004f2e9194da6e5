#pragma once
// The prize wheel's segments, one per row of the spin table in table order,
// and the weighted draw among them.

#include <vector>

#include "core/Singleton.h"
#include "economy/SpinInfo.h"

class SpinMgr : public SingletonMonoBehavior<SpinMgr> {
    ENG_COMPONENT(SpinMgr)

    std::vector<SpinInfo> infoList;
    int totalProbability = 0;

    // Builds the list from the loaded table (again, if called again).
    void Init() { InitDic(); }
    void InitDic();

    // Draws a segment, each with the chance weight / total; returns its Index
    // (the last row's when nothing matches, 0 for an empty table).
    int GetSpinIndex() const;
    // The first segment with that Index, or null.
    const SpinInfo* GetSpinInfo(int index) const;
};
