#pragma once
// One real-time timer per boost type. The end time is a Unix time in the
// store, so a boost keeps running, and ends, while the game is closed.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/BoostType.h"
#include "engine/time/PeriodicTimer.h"

class BoostTimer {
  public:
    static constexpr std::string_view TOTAL_TIME_KEY = "BoostTotalTime_";
    static constexpr std::string_view LAST_TIME_KEY = "BoostLastTime_";

    explicit BoostTimer(BoostType type);

    // Once per frame: a running timer recounts once per real second.
    void Update();
    // Starts the timer (from now) or extends a running one from its end.
    void AddTime(std::int64_t addTime);
    // Switches off at the end time and reports the seconds left.
    void CountTime();
    void QuitGame();
    // Seconds between the last start or save and the end; 0 when unknown or over.
    std::int64_t GetChange() const;

    std::int64_t TotalTime() const { return m_totalTime; }
    void SetTotalTime(std::int64_t value);
    std::int64_t LastTime() const { return m_lastTime; }
    void SetLastTime(std::int64_t value);

    BoostType type;
    std::string iconStr;
    std::int64_t OffestTime = 0;
    float multiple = 1.0f;
    // Recounts once per real second while in use.
    eng::PeriodicTimer refreshTimer{std::chrono::seconds(1), eng::TimeBase::Real,
                                    eng::Overrun::Drop};
    bool inUse = false;

  private:
    std::string totalKey_;
    std::string lastKey_;
    std::int64_t m_totalTime = 0;
    std::int64_t m_lastTime = 0;
};
