#include "economy/BoostTimer.h"

#include <charconv>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "data/RefBoost.h"
#include "economy/BoostMgr.h"
#include "engine/log/Log.h"

namespace {
// The clock mark, not the raw wall clock: a clock set back never gives a
// boost more time left than it was granted.
std::int64_t Now() {
    return TimeMgr::SeenNow();
}

// Only the setters write these keys; anything else is reported and read as
// "never started" rather than taken for a time.
std::int64_t ReadTime(const std::string& key) {
    const std::string text = LocalSave::GetString(key, "0");
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        eng::Log::Error("BoostTimer: key " + key + " holds no time: " + text);
        return 0;
    }
    return value;
}
}  // namespace

BoostTimer::BoostTimer(BoostType t)
    : type(t),
      totalKey_(std::string(TOTAL_TIME_KEY) + EnumName(t)),
      lastKey_(std::string(LAST_TIME_KEY) + EnumName(t)) {
    for (const auto& [index, row] : RefBoost::cacheMap) {
        if (row->BoostType != t) continue;
        multiple = row->Multiple;
        iconStr = row->IconStr;
        break;
    }
    m_totalTime = ReadTime(totalKey_);
    m_lastTime = ReadTime(lastKey_);
    // The last save was seen: the time left never exceeds that of the save.
    if (m_lastTime > 0) TimeMgr::Seen(m_lastTime);
    CountTime();
}

void BoostTimer::Update() {
    if (inUse && refreshTimer.Tick() > 0) CountTime();
}

void BoostTimer::AddTime(std::int64_t addTime) {
    const std::int64_t now = Now();
    if (TotalTime() <= now) {
        SetTotalTime(now);
        SetLastTime(now);
    }
    SetTotalTime(TotalTime() + addTime);
    inUse = true;
    BoostMgr::Instance().SetTotalMul();
}

void BoostTimer::CountTime() {
    const std::int64_t now = Now();
    if (TotalTime() > now) {
        inUse = true;
    } else if (inUse) {
        inUse = false;
        BoostMgr::Instance().SetTotalMul();
    }
    OffestTime = TotalTime() - now;
    Send::SendMsg(SendType::BoostTime, ObjArray{type, OffestTime, multiple});
}

void BoostTimer::QuitGame() {
    SetLastTime(Now());
}

std::int64_t BoostTimer::GetChange() const {
    if (LastTime() == 0) return 0;
    const std::int64_t left = TotalTime() - LastTime();
    return left > 0 ? left : 0;
}

void BoostTimer::SetTotalTime(std::int64_t value) {
    m_totalTime = value;
    LocalSave::SetString(totalKey_, std::to_string(value));
}

void BoostTimer::SetLastTime(std::int64_t value) {
    m_lastTime = value;
    LocalSave::SetString(lastKey_, std::to_string(value));
}
