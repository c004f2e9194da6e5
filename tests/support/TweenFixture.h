#pragma once
// Headless engine on a manual clock: advance time and run whole frames.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

class EngineFixture : public ::testing::Test {
  protected:
    eng::Engine& engine() { return *engine_; }
    eng::Scene& scene() { return engine_->scenes().active(); }
    // One frame of `dt` seconds.
    void Frame(double dt) {
        clock_->Advance(dt);
        engine_->Frame();
    }
    // Frames of `dt` until `seconds` have passed (the last one is shortened to land exactly).
    void Run(double seconds, double dt = 1.0 / 60.0) {
        while (seconds > 1e-9) {
            const double step = seconds < dt ? seconds : dt;
            Frame(step);
            seconds -= step;
        }
    }

  private:
    std::shared_ptr<eng::ManualClock> clock_ = std::make_shared<eng::ManualClock>();
    std::unique_ptr<eng::Engine> engine_ =
        std::make_unique<eng::Engine>(eng::EngineConfig{clock_, nullptr});
};
