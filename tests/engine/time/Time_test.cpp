/*
 * Drives the engine's time and its coroutines with a clock moved by hand, so results don't depend
 * on the machine's speed. A started routine runs at once to its first wait, and later frames
 * resume it. Routines report through vectors and counters held by reference, which must stay alive
 * while frames run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

namespace {

class TimeTest : public ::testing::Test {
  protected:
    // The clock moves first, so the frame that follows sees dt as its elapsed time.
    void Frame(double dt = 0.1) {
        clock->Advance(dt);
        engine.Frame();
    }
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine{{clock, nullptr}};
};

TEST_F(TimeTest, DeltasAreClampedAndScaled) {
    Frame(2.0);  // a long stall counts as a third of a second
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 1.0f / 3.0f);
    eng::Time::SetTimeScale(2.0f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.2f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.1f);
    eng::Time::SetTimeScale(0.0f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.0f);
    // Scaled time sums the clamped deltas, 1/3 + 0.2 + 0; real time keeps the whole stall, 2.0 +
    // 0.1 + 0.1.
    EXPECT_NEAR(eng::Time::time(), 1.0f / 3.0f + 0.2f, 1e-5);
    EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 2.2f, 1e-5);
    EXPECT_EQ(eng::Time::frameCount(), 3);
}

eng::Routine Recorder(std::vector<int>& out, float wait, bool real) {
    out.push_back(0);
    co_await eng::WaitSeconds{wait, real};
    out.push_back(1);
    co_await eng::NextFrame{};
    out.push_back(2);
}

TEST_F(TimeTest, RoutinesRunAtOnceThenWaitOnScaledOrRealTime) {
    std::vector<int> scaled, real;
    eng::Time::SetTimeScale(0.5f);
    engine.routines().Start(Recorder(scaled, 0.25f, false));
    engine.routines().Start(Recorder(real, 0.25f, true));
    EXPECT_EQ(scaled, std::vector<int>{0});  // ran up to its first wait immediately
    for (int i = 0; i < 4; ++i) Frame(0.1);  // real 0.4 s, scaled 0.2 s
    // The real wait ends on the third frame (0.3 s) and the fourth passes NextFrame.
    EXPECT_EQ(real, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(scaled, std::vector<int>{0});
    Frame(0.1);  // scaled 0.25 s reached
    EXPECT_EQ(scaled, (std::vector<int>{0, 1}));
    Frame(0.1);
    EXPECT_EQ(scaled, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(engine.routines().count(), 0u);
}

eng::Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await eng::NextFrame{};
    }
}

TEST_F(TimeTest, RoutinesStopByHandleNameAndOwner) {
    int a = 0, b = 0, c = 0;
    auto& host = engine.routines();
    auto ha = host.Start(Forever(a));
    eng::Node* owner = engine.scenes().active().CreateRoot("owner");
    struct Holder : eng::Component {
        ENG_COMPONENT(Holder)
    };
    auto* holder = owner->AddComponent<Holder>();
    holder->StartCoroutine(Forever(b), "tick");
    host.Start(Forever(c), nullptr, "other");
    Frame();
    host.Stop(ha);
    holder->StopCoroutine("tick");
    Frame();
    // Start itself gives the first tick. Two frames then take c to 3, while a and b stop after
    // one.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);

    // Ticks b to 3 at once; reactivating the owner must not revive the routine.
    holder->StartCoroutine(Forever(b));
    owner->SetActive(false);  // a deactivated owner ends its routines
    Frame();
    owner->SetActive(true);
    Frame();
    EXPECT_EQ(b, 3);
}

eng::Routine Child(std::vector<int>& out) {
    out.push_back(10);
    co_await eng::NextFrame{};
    out.push_back(11);
}
eng::Routine Parent(std::vector<int>& out) {
    out.push_back(1);
    co_await Child(out);
    out.push_back(2);
}

TEST_F(TimeTest, AwaitingARoutineWaitsForItsEnd) {
    std::vector<int> out;
    engine.routines().Start(Parent(out));
    EXPECT_EQ(out, (std::vector<int>{1, 10}));
    // Two frames let the parent resume in the child's last frame or in the one after.
    Frame();
    Frame();
    EXPECT_EQ(out, (std::vector<int>{1, 10, 11, 2}));
}

}  // namespace
