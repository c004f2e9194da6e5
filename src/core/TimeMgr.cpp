#include "core/TimeMgr.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/time/Time.h"

std::int64_t TimeMgr::GetTimeStamp(bool bflag) {
    const std::int64_t us = eng::Time::wallClock().UnixMicros();
    const double value = bflag ? double(us) / 1e6 : double(us) / 1e3;
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::string TimeMgr::GetTimeDesc() {
    const std::time_t t = static_cast<std::time_t>(eng::Time::wallClock().UnixMicros() / 1000000);
    std::tm tm{};
    localtime_r(&t, &tm);
    const int h12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year + 1900, h12, tm.tm_min, tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return buf;
}
