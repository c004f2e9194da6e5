#pragma once
// Unix time for everything the game persists.

#include <cstdint>
#include <string>

#include "core/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
  public:
    // Seconds (true) or milliseconds (false) since 1970-01-01 UTC, rounded
    // to the nearest whole unit with halves to even.
    static std::int64_t GetTimeStamp(bool bflag);
    // Local date and time, "M/d/yyyy h:mm:ss tt".
    static std::string GetTimeDesc();
};
