#pragma once
// Frame time. One TimeState per engine; the static Time accessors read the
// current engine's state so that game code reads like the platform it was
// written for (Time::deltaTime()).

#include <memory>

#include "engine/time/Clock.h"

namespace eng {

class TimeState {
  public:
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    TimeState(std::shared_ptr<Clock> clock, std::shared_ptr<WallClock> wall);

    // Called once at the start of each frame.
    void BeginFrame();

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
};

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
