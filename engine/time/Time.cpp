/*
 * Turns clock readings into the frame's deltas and running totals. BeginFrame takes one reading,
 * BeginFrames takes several that pass as one frame, and the static Time functions read the result
 * from the engine's TimeState.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

TimeState::TimeState(std::shared_ptr<Clock> clock, std::shared_ptr<WallClock> wall)
    : clock_(std::move(clock)), wall_(std::move(wall)) {
    if (!clock_) clock_ = std::make_shared<SteadyClock>();
    if (!wall_) wall_ = std::make_shared<SystemWallClock>();
    start_ = last_ = clock_->Now();
}

void TimeState::BeginFrame() {
    const double now = clock_->Now();
    BeginFrames(std::span<const double>(&now, 1));
}

void TimeState::DeltasFor(std::span<const double> marks, std::vector<float>& out) const {
    out.clear();
    double last = last_;
    for (double now : marks) {
        // The difference is taken from the previous raw mark, so time cut off by the upper limit
        // is lost, not caught up later. Marks of 10.02 then 10.01 give 0 for the second.
        out.push_back(static_cast<float>(std::clamp(now - last, 0.0, double(kMaximumDeltaTime))));
        last = now;
    }
}

void TimeState::BeginFrames(std::span<const double> marks) {
    DeltasFor(marks, steps_);
    if (!marks.empty()) last_ = marks.back();
    float unscaled = 0.0f;
    float scaled = 0.0f;
    for (float d : steps_) {
        const float s = d * timeScale;
        // Added step by step, as separate frames would, so the rounding is the same; three marks
        // raise frameCount by 3.
        time += s;
        unscaledTime += d;
        unscaled += d;
        scaled += s;
        ++frameCount;
    }
    unscaledDeltaTime = unscaled;
    deltaTime = scaled;
}

TimeState* CurrentTime() {
    Engine* e = Engine::TryGet();
    return e ? &e->time() : nullptr;
}

namespace {
TimeState& T() {
    return Engine::Get().time();
}
}  // namespace

float Time::deltaTime() {
    return T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::time() {
    // From 131072 s on, about 36 hours, neighbouring floats are 1/64 s apart, so short frames need
    // timeAsDouble.
    return static_cast<float>(T().time);
}
double Time::timeAsDouble() {
    return T().time;
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().realtimeSinceStartup());
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, which pauses game time.
    T().timeScale = std::max(0.0f, scale);
}
long Time::frameCount() {
    return T().frameCount;
}
WallClock& Time::wallClock() {
    return T().wallClock();
}

}  // namespace eng
