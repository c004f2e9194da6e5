#pragma once
// Unix time for everything the game persists.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
  public:
    static constexpr std::string_view CLOCK_MARK_KEY = "ClockMark";

    // Seconds (true) or milliseconds (false) since 1970-01-01 UTC, rounded
    // to the nearest whole unit with halves to even.
    static std::int64_t GetTimeStamp(bool bflag);
    // Local date and time, "M/d/yyyy h:mm:ss tt".
    static std::string GetTimeDesc();

    // The game's now in Unix seconds: the wall clock, but never earlier than
    // the latest time the game has seen (the mark). A clock set back does not
    // turn time back; while the game runs behind the mark, the mark moves on
    // with the frame clock, so play on a clock set back is not paid later as
    // an absence. Absences and boost ends are measured against this.
    static std::int64_t SeenNow();
    // Raises the mark to a time the game is known to have seen (a stored
    // leaving or save time), e.g. when the mark itself was never stored.
    static void Seen(std::int64_t unixSeconds);
    // Stores the mark (on leaving and on saving).
    static void SaveMark();

  private:
    void Observe();

    bool loaded_ = false;
    bool behind_ = false;      // the wall clock was behind the mark when last read
    std::int64_t markUs_ = 0;  // Unix microseconds
    double realAt_ = 0.0;      // frame clock seconds when the mark was last moved
};
