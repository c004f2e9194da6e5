/*
 * Keeps a slot's item count in memory and in the store under a key ending in the row's index, and
 * turns spent items into boost time through BoostMgr.
 */
#include "economy/BoostInfo.h"

#include <string>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "data/RefBoost.h"
#include "economy/BoostMgr.h"
#include "engine/log/Log.h"

namespace {
std::string BackpackKey(int index) {
    return std::string(BoostInfo::BOOST_BACKPACK_KEY) + std::to_string(index);
}
}  // namespace

BoostInfo::BoostInfo(const RefBoost& ref) : refBoost_(&ref), index_(ref.Index) {
    m_boostBackpack = LocalSave::GetInt(BackpackKey(index_), 0);
}

void BoostInfo::SetBoostBackpack(int value) {
    m_boostBackpack = value;
    LocalSave::SetInt(BackpackKey(index_), value);
    Send::SendMsg(SendType::BoostBackpackChange);
}

void BoostInfo::Use(int count) {
    if (BoostBackpack() - count < 0) {
        eng::Log::Error("Not much boost_" + std::to_string(index_));
        return;
    }
    // With 3 held, Use(2) stores 1 and adds twice the row's Time; Use(4) has already stopped
    // above, leaving count and timer unchanged.
    SetBoostBackpack(BoostBackpack() - count);
    BoostMgr::Instance().AddTime(refBoost_->BoostType,
                                 static_cast<std::int64_t>(refBoost_->Time) * count);
}

void BoostInfo::Add(bool) {
    SetBoostBackpack(BoostBackpack() + 1);
}
