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
#include <span>

#include "engine/log/Check.h"
#include "engine/time/Time.h"

namespace eng {

// Every timer alive is listed, so that a frame standing for several (a
// headless run skipping ahead) can ask how many frames pass before any
// timer ticked in the last frame completes a period.
class TimerWatch {
  public:
    TimerWatch();
    TimerWatch(const TimerWatch&);
    // The registration stays with the object; what the timer is for goes with its value.
    TimerWatch& operator=(const TimerWatch& o) {
        presentationOnly_ = o.presentationOnly_;
        return *this;
    }
    virtual ~TimerWatch();

    // Of the frames with these unscaled deltas, how many can pass as one
    // before a timer that ticked in the frame `frame` completes: the frame
    // in which the first one completes is the last of them.
    // `skippable` (optional) is left out: its owner handles many periods in
    // one frame, and its caller bounds the frames by its own count.
    // Not `presenting`: presentation-only timers are left out too.
    static int FramesBeforeDue(long frame, std::span<const float> upcoming, float timeScale,
                               const TimerWatch* skippable = nullptr, bool presenting = true);

    // A timer whose periods only start something drawn (a pop-up) need not
    // end a skipped stretch while no frame is shown. It still ticks every
    // frame a skipped one stands for, so it keeps its phase.
    void SetPresentationOnly(bool value = true) { presentationOnly_ = value; }
    bool presentationOnly() const { return presentationOnly_; }

    // 1-based index of the frame of `upcoming` that completes the
    // `periods`-th period from now, or 0 when none of them does.
    virtual int DueIn(std::span<const float> upcoming, float timeScale, int periods = 1) const = 0;

  protected:
    long lastTick_ = -1;
    bool presentationOnly_ = false;
};

enum class TimeBase {
    Game,  // Time::deltaTime: scaled by the time scale
    Real,  // Time::unscaledDeltaTime: real seconds, held while the game is paused (scale 0)
};

enum class Overrun { Carry, Drop };

template <class Rep>
class BasicPeriodicTimer : public TimerWatch {
  public:
    using Duration = std::chrono::duration<Rep>;

    BasicPeriodicTimer(Duration period, TimeBase base, Overrun overrun)
        : period_(period.count()), base_(base), overrun_(overrun) {
        if (!ENG_CHECK(period_ > Rep(0), "give the timer a period longer than zero"))
            period_ = Rep(1);
    }

    // This frame's delta of the timer's time base. A paused game holds real
    // time too: reward and cadence timers count the seconds of a running game.
    // A frame standing for several adds their deltas one by one.
    int Tick() {
        const TimeState* t = CurrentTime();
        if (!t) return 0;
        if (base_ == TimeBase::Real && t->timeScale == 0.0f) return 0;
        int periods = 0;
        for (float d : t->steps())
            periods += Tick(Duration(base_ == TimeBase::Game ? d * t->timeScale : d));
        return periods;
    }

    int Tick(Duration dt) {
        if (const TimeState* t = CurrentTime()) lastTick_ = t->frameCount;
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

    // The same sums as Tick, frame by frame.
    int DueIn(std::span<const float> upcoming, float timeScale, int periods = 1) const override {
        if (base_ == TimeBase::Real && timeScale == 0.0f) return 0;
        Rep e = elapsed_;
        int done = 0;
        for (size_t i = 0; i < upcoming.size(); ++i) {
            const float d = base_ == TimeBase::Game ? upcoming[i] * timeScale : upcoming[i];
            e += Duration(d).count();
            if (e < period_) continue;
            if (overrun_ == Overrun::Drop) {
                e = Rep(0);
                ++done;
            } else {
                while (e >= period_) {
                    e -= period_;
                    ++done;
                }
            }
            if (done >= periods) return static_cast<int>(i) + 1;
        }
        return 0;
    }

  private:
    Rep elapsed_ = Rep(0);
    Rep period_;
    TimeBase base_;
    Overrun overrun_;
};

using PeriodicTimer = BasicPeriodicTimer<float>;
using PrecisePeriodicTimer = BasicPeriodicTimer<double>;

// A moment of game time: Time::time() at least `seconds` past `start`, for
// code that compares the two itself. While its owner checks it every frame,
// a frame standing for several does not pass over it.
class GameTimeMark : public TimerWatch {
  public:
    void Set(float start, float seconds) {
        start_ = start;
        seconds_ = seconds;
    }
    bool Passed() {
        const TimeState* t = CurrentTime();
        if (!t) return false;
        lastTick_ = t->frameCount;
        return static_cast<float>(t->time) - start_ >= seconds_;
    }
    // The game time summed as the frames would.
    int DueIn(std::span<const float> upcoming, float timeScale, int = 1) const override {
        const TimeState* t = CurrentTime();
        if (!t) return 0;
        double time = t->time;
        for (size_t i = 0; i < upcoming.size(); ++i) {
            time += upcoming[i] * timeScale;
            if (static_cast<float>(time) - start_ >= seconds_) return static_cast<int>(i) + 1;
        }
        return 0;
    }

  private:
    float start_ = 0.0f;
    float seconds_ = 0.0f;
};

}  // namespace eng
