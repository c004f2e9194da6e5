/*
 * Two interfaces, one for elapsed seconds and one for Unix microseconds, each with a version that
 * reads the system and a manual one whose value changes just when told, so time-dependent code can
 * be run without waiting.
 */
#pragma once
// Injectable clocks. The frame clock is monotonic seconds; the wall clock is
// Unix time in microseconds (offline absence and boost end times use it).

#include <chrono>
#include <cstdint>

namespace eng {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class SteadyClock : public Clock {
  public:
    double Now() const override {
        using namespace std::chrono;
        // The epoch of steady_clock is unspecified, so only the difference between two readings
        // has a meaning.
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock : public Clock {
  public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

  private:
    double now_ = 0.0;
};

class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual std::int64_t UnixMicros() const = 0;
};

class SystemWallClock : public WallClock {
  public:
    std::int64_t UnixMicros() const override {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }
};

class ManualWallClock : public WallClock {
  public:
    explicit ManualWallClock(std::int64_t unixMicros = 1'800'000'000'000'000) : now_(unixMicros) {}
    std::int64_t UnixMicros() const override { return now_; }
    void Set(std::int64_t unixMicros) { now_ = unixMicros; }
    // A double is exact for whole numbers up to 2^53, about 9.0e15, so counts near 1.8e15 fit; the
    // cast drops the fraction.
    void SetSeconds(double unixSeconds) { now_ = static_cast<std::int64_t>(unixSeconds * 1e6); }
    void AdvanceSeconds(double seconds) { now_ += static_cast<std::int64_t>(seconds * 1e6); }

  private:
    std::int64_t now_;
};

}  // namespace eng
