#include "economy/OfflineMgr.h"

#include <charconv>
#include <string>

#include "core/LocalSave.h"
#include "core/TimeMgr.h"
#include "engine/log/Log.h"

void OfflineMgr::Init() {
    const std::string text = LocalSave::GetString(OFFLINE_DATE_KEY, "0");
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        // Only the setter writes this key; treat anything else as a first start.
        eng::Log::Error("OfflineMgr: OfflineDate holds no time: " + text);
        value = 0;
    }
    m_offlineDate = value;
    // A leaving time was seen, even if the clock mark never got stored.
    if (value > 0) TimeMgr::Seen(value);
    hasInit = true;
}

std::int64_t OfflineMgr::CountOffTime() const {
    if (m_offlineDate == 0) return 0;
    // Measured from the clock mark: a clock set back and forward again pays
    // only the time really away, never the round trip.
    const std::int64_t off = TimeMgr::SeenNow() - m_offlineDate;
    return off > maxOffTime ? maxOffTime : off;
}

void OfflineMgr::OnPause(bool pause) {
    if (!hasInit) return;
    if (pause) {
        SetOfflineDate(TimeMgr::SeenNow());
        TimeMgr::SaveMark();
        return;
    }
    const std::int64_t off = CountOffTime();
    eng::Log::Info("OffTime :" + std::to_string(off));
    // Rewritten on every return: the same absence is never paid twice.
    SetOfflineDate(TimeMgr::SeenNow());
    TimeMgr::SaveMark();
    if (off >= showWindowTime && opener_) opener_(off);
}

double OfflineMgr::GetReward(double perSecondIncome, std::int64_t offlineTime) const {
    return perSecondIncome * static_cast<double>(offlineTime) * static_cast<double>(rewardMul);
}

void OfflineMgr::SetOfflineDate(std::int64_t value) {
    m_offlineDate = value;
    LocalSave::SetString(OFFLINE_DATE_KEY, std::to_string(value));
}
