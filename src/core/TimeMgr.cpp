/*
 * Gives the wall clock as rounded Unix time or local text, and keeps the mark, the latest time
 * seen, which only moves forward. SeenNow, Seen and SaveMark all run Observe first; its first call
 * loads the stored mark, and each call then folds in the wall clock. The mark is held in
 * microseconds but stored as whole seconds in text, so a restart resumes from the last SaveMark.
 */
#include "core/TimeMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/LocalSave.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace {
// Year 9999: anything later is no time the game could have seen.
constexpr std::int64_t kLatestSeconds = 253'402'300'799;

std::int64_t RoundToSeconds(std::int64_t us) {
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return static_cast<std::int64_t>(std::nearbyint(double(us) / 1e6));
}
}  // namespace

std::int64_t TimeMgr::GetTimeStamp(bool bflag) {
    const std::int64_t us = eng::Time::wallClock().UnixMicros();
    if (bflag) return RoundToSeconds(us);
    return static_cast<std::int64_t>(std::nearbyint(double(us) / 1e3));
}

std::string TimeMgr::GetTimeDesc() {
    const std::time_t t = static_cast<std::time_t>(eng::Time::wallClock().UnixMicros() / 1000000);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Hours 0 and 12 both leave remainder 0 and show as 12, while 15 shows as 3.
    const int h12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year + 1900, h12, tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

void TimeMgr::Observe() {
    const std::int64_t wall = eng::Time::wallClock().UnixMicros();
    const double real = eng::Engine::Get().time().realtimeSinceStartup();
    if (!loaded_) {
        loaded_ = true;
        const std::string text = LocalSave::GetString(CLOCK_MARK_KEY, "0");
        std::int64_t stored = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stored);
        // The upper bound also keeps the multiplication below within 64 bits: the largest accepted
        // value becomes about 2.5e17 microseconds.
        if (ec != std::errc{} || end != text.data() + text.size() || stored < 0 ||
            stored > kLatestSeconds) {
            eng::Log::Error("TimeMgr: ClockMark holds no time: " + text);
            stored = 0;
        }
        markUs_ = stored * 1'000'000;
        realAt_ = real;
    }
    // Only while behind does the frame clock carry the mark: on a sound
    // clock the mark is the wall clock itself and never drifts from it.
    if (behind_ && real > realAt_) markUs_ += std::llround((real - realAt_) * 1e6);
    // Taken even when the mark did not move, so a later spell behind the mark adds only the frame
    // time since the previous call.
    realAt_ = real;
    markUs_ = std::max(markUs_, wall);
    behind_ = wall < markUs_;
}

std::int64_t TimeMgr::SeenNow() {
    TimeMgr& self = Instance();
    self.Observe();
    return RoundToSeconds(self.markUs_);
}

void TimeMgr::Seen(std::int64_t unixSeconds) {
    TimeMgr& self = Instance();
    self.Observe();
    if (unixSeconds <= kLatestSeconds && unixSeconds * 1'000'000 > self.markUs_) {
        self.markUs_ = unixSeconds * 1'000'000;
        // The raised mark may now lie ahead of the wall clock, and the next Observe needs to know
        // that to add frame time.
        self.behind_ = eng::Time::wallClock().UnixMicros() < self.markUs_;
    }
}

void TimeMgr::SaveMark() {
    LocalSave::SetString(CLOCK_MARK_KEY, std::to_string(SeenNow()));
}
