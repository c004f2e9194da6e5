#pragma once
// Headless game fixture: boots the real start-up (Launch in the "Main"
// scene) on a manual frame clock and a manual wall clock, with the store in
// a fresh temporary folder. Step time, read the store and the log, restart
// the game on the same data to check what survives.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/InputDriver.h"
#include "support/TempDir.h"

class GameFixture : public ::testing::Test {
  protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // Creates the engine and store without booting (for tests that set keys first).
    void MakeEngine();
    // MakeEngine if needed, load the game scene and run the first frame.
    void Boot();
    // Runs frames of `dt` until `seconds` of frame-clock time have passed.
    void Step(double seconds, double dt = kStep);
    void Frames(int n, double dt = kStep);
    // Quit step, last commit, drop every singleton and the engine; the data folder stays.
    void Shutdown();
    void Restart() {
        Shutdown();
        Boot();
    }

    eng::Engine& engine() { return *engine_; }
    eng::PrefStore& store() { return *store_; }
    eng::ManualClock& clock() { return *clock_; }
    eng::ManualWallClock& wall() { return *wall_; }
    eng::CaptureSink& log() { return *capture_; }
    // Pointer input at screen pixels or on nodes by path; drags step a frame
    // between moves. The screen is the design size unless a test sets another.
    eng::InputDriver& input() { return input_; }
    const std::string& dataDir() const { return dir_.path(); }
    std::string storePath() const { return dir_ / "prefs.sqlite3"; }

  private:
    TempDir dir_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::shared_ptr<eng::ManualWallClock> wall_;
    std::shared_ptr<eng::PrefStore> store_;
    std::unique_ptr<eng::Engine> engine_;
    std::shared_ptr<eng::CaptureSink> capture_;
    bool booted_ = false;
    eng::InputDriver input_{[this] { Frames(1); }};
};
