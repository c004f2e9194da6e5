#pragma once
// Frame time. One TimeState per engine; the static Time accessors read the
// current engine's state so that game code reads like the platform it was
// written for (Time::deltaTime()).

#include <memory>
#include <span>
#include <vector>

#include "engine/time/Clock.h"

namespace eng {

class TimeState {
  public:
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    TimeState(std::shared_ptr<Clock> clock, std::shared_ptr<WallClock> wall);

    // Called once at the start of each frame.
    void BeginFrame();
    // A frame standing for several: `marks` are the clock readings the
    // skipped frames would have started at, the last one now. The sums
    // (time, unscaledTime) add each delta in turn, exactly as those frames
    // would; deltaTime is their total.
    void BeginFrames(std::span<const double> marks);

    // The unscaled deltas this frame stands for, in order (one in a plain
    // frame). Accumulators that must match frame by frame add them one by one.
    std::span<const float> steps() const { return steps_; }
    // The deltas a frame would get if the clock read each of `marks` in turn.
    void DeltasFor(std::span<const double> marks, std::vector<float>& out) const;

    float deltaTime = 0.0f;          // scaled, clamped
    float unscaledDeltaTime = 0.0f;  // clamped
    double time = 0.0;               // scaled, since start
    double unscaledTime = 0.0;       // sum of unscaled deltas
    float timeScale = 1.0f;
    long frameCount = 0;

    double realtimeSinceStartup() const { return clock_->Now() - start_; }
    Clock& clock() { return *clock_; }
    WallClock& wallClock() { return *wall_; }
    void SetWallClock(std::shared_ptr<WallClock> wall) { wall_ = std::move(wall); }

  private:
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<WallClock> wall_;
    double start_ = 0.0;
    double last_ = 0.0;
    std::vector<float> steps_;
};

// The current engine's time, or null outside one.
TimeState* CurrentTime();

struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long frameCount();
    static WallClock& wallClock();
};

}  // namespace eng
