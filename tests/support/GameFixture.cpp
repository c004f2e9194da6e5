/*
 * Runs the game for a test on clocks that move only when the test moves them. MakeEngine builds
 * the engine and its store, Boot loads the scene on top, and Frames drives both from then on.
 * Shutdown takes them down in reverse while the data folder stays, so a second Boot reads what the
 * first run committed.
 */
#include "support/GameFixture.h"

#include <cstdio>

#include "core/Singleton.h"
#include "engine/platform/AppContext.h"
#include "launch/Launch.h"

void GameFixture::SetUp() {
    capture_ = std::make_shared<eng::CaptureSink>();
    eng::Log::AddSink(capture_);
    // 2027-01-15 12:00:00 UTC: any fixed, realistic moment will do.
    wall_ = std::make_shared<eng::ManualWallClock>(1'800'000'000LL * 1'000'000);
}

void GameFixture::TearDown() {
    if (engine_) Shutdown();
    // A failing test shows what the game logged.
    if (HasFailure())
        for (auto& e : capture_->entries)
            std::fputs(eng::FormatLogLine(e.level, e.message).c_str(), stderr);
    eng::Log::RemoveSink(capture_);
}

void GameFixture::MakeEngine() {
    if (engine_) return;
    clock_ = std::make_shared<eng::ManualClock>();
    eng::EngineConfig cfg;
    cfg.clock = clock_;
    cfg.wall = wall_;
    engine_ = std::make_unique<eng::Engine>(cfg);
    eng::PrefStore::Options o;
    o.path = storePath();
    o.durable = false;  // durability has its own tests
    o.takeBackup = false;
    auto opened = eng::PrefStore::Open(o);
    ASSERT_TRUE(opened) << opened.error();
    store_ = std::move(*opened);
    engine_->Adopt(store_);
    // Tests may add services of their own (e.g. the game's options) before Boot.
    engine_->Emplace<eng::AppContext>(eng::AppContext{dir_.path(), {}});
    // The system keeps its own reference to the store and commits once a frame.
    engine_->AddSystem(eng::Phase::Commit, [s = store_] { s->Commit(); });
}

void GameFixture::Boot() {
    MakeEngine();
    RegisterGameScenes(*engine_);
    ASSERT_TRUE(engine_->scenes().LoadScene("Main"));
    booted_ = true;
    Frames(1);
}

void GameFixture::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) {
        clock_->Advance(dt);
        engine_->Frame();
    }
}

void GameFixture::Step(double seconds, double dt) {
    // The slack absorbs rounding: 30 steps of 1/60 may sum to just under 0.5, and without it a
    // 31st frame would run.
    const double end = clock_->Now() + seconds - 1e-9;
    while (clock_->Now() < end) Frames(1, dt);
}

void GameFixture::Shutdown() {
    if (!engine_) return;
    if (booted_) engine_->SendQuit();
    // Objects awaiting destruction go before the commit, so whatever they still write is saved.
    eng::FlushDestroyed();
    store_->Commit();
    engine_.reset();
    ISingleton::ResetAll();
    store_.reset();
    booted_ = false;
}
