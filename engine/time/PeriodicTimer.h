#pragma once
// A timer that completes every `period` of game or real time, for code that
// would otherwise keep a float accumulator of its own. Tick() adds one frame
// and says how many whole periods that completed.
//
// The elapsed time is summed in Rep, in the order the frames come: float and
// double sums of the same frames differ in their last bits, so a timer keeps
// the precision its owner has always used (the income tick sums in double,
// 1/60 s frames fall just short of a second in float).
//
// What ran past a completed period is either carried into the next one
// (Overrun::Carry: the period is subtracted, once per completed period) or
// dropped (Overrun::Drop: back to zero, at most one period per tick).

#include <chrono>

#include "engine/log/Check.h"
#include "engine/time/Time.h"

namespace eng {

enum class TimeBase {
    Game,  // Time::deltaTime: scaled by the time scale
    Real,  // Time::unscaledDeltaTime: real seconds, held while the game is paused (scale 0)
};

enum class Overrun { Carry, Drop };

template <class Rep>
class BasicPeriodicTimer {
  public:
    using Duration = std::chrono::duration<Rep>;

    BasicPeriodicTimer(Duration period, TimeBase base, Overrun overrun)
        : period_(period.count()), base_(base), overrun_(overrun) {
        if (!ENG_CHECK(period_ > Rep(0), "give the timer a period longer than zero"))
            period_ = Rep(1);
    }

    // This frame's delta of the timer's time base. A paused game holds real
    // time too: reward and cadence timers count the seconds of a running game.
    int Tick() {
        if (base_ == TimeBase::Game) return Tick(Duration(Time::deltaTime()));
        if (Time::timeScale() == 0.0f) return 0;
        return Tick(Duration(Time::unscaledDeltaTime()));
    }

    int Tick(Duration dt) {
        elapsed_ += dt.count();
        if (elapsed_ < period_) return 0;
        if (overrun_ == Overrun::Drop) {
            elapsed_ = Rep(0);
            return 1;
        }
        int periods = 0;
        while (elapsed_ >= period_) {
            elapsed_ -= period_;
            ++periods;
        }
        return periods;
    }

    // The next tick completes a period, whatever its delta.
    void Complete() { elapsed_ = period_; }
    void Reset() { elapsed_ = Rep(0); }

    Duration elapsed() const { return Duration(elapsed_); }
    Duration remaining() const { return Duration(period_ - elapsed_); }
    Duration period() const { return Duration(period_); }
    TimeBase base() const { return base_; }

  private:
    Rep elapsed_ = Rep(0);
    Rep period_;
    TimeBase base_;
    Overrun overrun_;
};

using PeriodicTimer = BasicPeriodicTimer<float>;
using PrecisePeriodicTimer = BasicPeriodicTimer<double>;

}  // namespace eng
