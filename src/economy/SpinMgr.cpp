/*
 * Mirrors the spin table as a list with a summed weight, then draws from the table by walking
 * running sums. InitDic must run before a draw, and again after the table changes, because the
 * entries point at table rows.
 */
#include "economy/SpinMgr.h"

#include "core/ToolMgr.h"

void SpinMgr::InitDic() {
    infoList.clear();
    totalProbability = 0;
    for (const auto& [index, row] : RefSpin::cacheMap) {
        infoList.emplace_back(row.get());
        totalProbability += row->Probability;
    }
}

int SpinMgr::GetSpinIndex() const {
    // With weights 10, 30 and 60, a roll of 10 stops at the first row, 11 at the second and 41 at
    // the third.
    const int r = ToolMgr::RangeWithMax(1, totalProbability);
    int sum = 0;
    int last = 0;
    for (const auto& [index, row] : RefSpin::cacheMap) {
        sum += row->Probability;
        last = row->Index;
        if (sum >= r) return row->Index;
    }
    return last;
}

// The pointer leads into infoList, so the next InitDic invalidates it.
const SpinInfo* SpinMgr::GetSpinInfo(int index) const {
    for (const SpinInfo& info : infoList)
        if (info.refSpin && info.refSpin->Index == index) return &info;
    return nullptr;
}
