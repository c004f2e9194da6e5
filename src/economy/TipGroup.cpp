/*
 * Draws evenly among the unused kinds, marks the pick used, takes a slot and announces it. It does
 * not check IsFull; the caller has to.
 */
#include "economy/TipGroup.h"

#include "core/Random.h"
#include "core/Send.h"

void TipGroup::RandomTip() {
    std::vector<TipInfo*> free;
    for (auto& info : infoList)
        if (info->canUse) free.push_back(info.get());
    if (free.empty()) return;
    TipInfo* info = free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
    info->Use();
    ChangeShowCount(1);
    Send::SendMsg(SendType::ShowTip, ObjArray{info});
}
