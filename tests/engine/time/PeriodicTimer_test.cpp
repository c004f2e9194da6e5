#include "engine/time/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "support/TweenFixture.h"

namespace {

using namespace std::chrono_literals;
using FloatSeconds = std::chrono::duration<float>;

TEST(PeriodicTimer, CountsWholePeriodsAndCarriesOrDropsWhatRanPast) {
    struct Case {
        const char* name;
        eng::Overrun overrun;
        std::vector<float> frames;
        std::vector<int> periods;  // per frame
        float left;                // elapsed after the last frame
    };
    // With carry, 0.4 three times makes 1.2, one period with 0.2 left; 2.5 more makes 2.7, two
    // periods with 0.7 left. With drop, the 0.2 is thrown away and the last frame of 2.5 still
    // counts as a single period.
    const Case cases[] = {
        {"carry", eng::Overrun::Carry, {0.4f, 0.4f, 0.4f, 2.5f}, {0, 0, 1, 2}, 0.7f},
        {"drop", eng::Overrun::Drop, {0.4f, 0.4f, 0.4f, 2.5f}, {0, 0, 1, 1}, 0.0f},
        // Reaching the period exactly completes it.
        {"exact", eng::Overrun::Carry, {0.5f, 0.5f}, {0, 1}, 0.0f},
        {"nothing", eng::Overrun::Drop, {0.0f, 0.25f}, {0, 0}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::PeriodicTimer t(1s, eng::TimeBase::Game, c.overrun);
        std::vector<int> got;
        for (float f : c.frames) got.push_back(t.Tick(FloatSeconds(f)));
        EXPECT_EQ(got, c.periods);
        // Sums of values such as 0.4 are not exact in float, hence the small tolerance.
        EXPECT_NEAR(t.elapsed().count(), c.left, 1e-6f);
        EXPECT_NEAR(t.remaining().count(), 1.0f - c.left, 1e-6f);
    }
}

// A timer fires on the very frames a hand-kept accumulator of the same
// precision did: float and double sums of the same frames part ways, and the
// simulator's reports depend on which frame pays.
template <class Rep>
std::vector<int> HandKept(const std::vector<float>& frames, Rep period) {
    std::vector<int> fired;
    Rep acc = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        acc += frames[i];
        if (acc >= period) {
            // Starting again from zero discards the excess, which is what Overrun::Drop does; a
            // carrying timer would drift away from this sum.
            acc = 0;
            fired.push_back(static_cast<int>(i));
        }
    }
    return fired;
}

// Lists a frame once however many periods it completes, as HandKept does, so the two lists can be
// compared directly.
template <class Rep>
std::vector<int> Timed(const std::vector<float>& frames, Rep period) {
    eng::BasicPeriodicTimer<Rep> t(std::chrono::duration<Rep>(period), eng::TimeBase::Game,
                                   eng::Overrun::Drop);
    std::vector<int> fired;
    for (size_t i = 0; i < frames.size(); ++i)
        if (t.Tick(std::chrono::duration<Rep>(frames[i]))) fired.push_back(static_cast<int>(i));
    return fired;
}

TEST(PeriodicTimer, FiresOnTheFramesOfAHandKeptSumOfItsPrecision) {
    // 36000 frames, about ten minutes. In the jittery copy every seventh frame is slightly longer,
    // so the sums do not simply repeat.
    std::vector<float> steady(60 * 600, 1.0f / 60.0f);
    std::vector<float> jittery = steady;
    for (size_t i = 0; i < jittery.size(); i += 7) jittery[i] = 1.0f / 59.0f;
    for (const auto* frames : {&steady, &jittery}) {
        EXPECT_EQ(Timed<float>(*frames, 1.0f), HandKept<float>(*frames, 1.0f));
        EXPECT_EQ(Timed<double>(*frames, 1.0), HandKept<double>(*frames, 1.0));
        EXPECT_EQ(Timed<float>(*frames, 60.0f), HandKept<float>(*frames, 60.0f));
    }
    // ...and on steady frames the two precisions part ways.
    EXPECT_NE(HandKept<float>(steady, 1.0f), HandKept<double>(steady, 1.0));
}

TEST(PeriodicTimer, CompleteMakesTheNextTickFinishAPeriod) {
    eng::PeriodicTimer t(1500ms, eng::TimeBase::Game, eng::Overrun::Drop);
    EXPECT_EQ(t.Tick(0.5s), 0);
    t.Complete();
    // Complete reports nothing by itself. The next Tick does, even with no time added, and with
    // Drop it leaves exactly zero behind.
    EXPECT_EQ(t.Tick(0s), 1);
    EXPECT_EQ(t.elapsed().count(), 0.0f);
    EXPECT_EQ(t.Tick(1s), 0);
    // One second of the 1.5 has built up again. Without the reset the next second would make 2.0
    // and complete a period.
    t.Reset();
    EXPECT_EQ(t.Tick(1s), 0);
}

class PeriodicTimerFrames : public EngineFixture {};

// Game time follows the time scale; real time does not, but a paused game
// holds both.
TEST_F(PeriodicTimerFrames, GameTimeIsScaledAndRealTimeIsNotButPauseHoldsBoth) {
    struct Case {
        float timeScale;
        int game, real;  // periods of 1 s in 10 frames of 0.25 s
    };
    // Ten frames of 0.25 s make 2.5 s, so two periods; at double speed game time makes 5.0 s, so
    // five, while real time stays at two. 0.25 is exact in binary, so rounding cannot shift a
    // count.
    const Case cases[] = {{1.0f, 2, 2}, {2.0f, 5, 2}, {0.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        eng::Time::SetTimeScale(c.timeScale);
        eng::PeriodicTimer game(1s, eng::TimeBase::Game, eng::Overrun::Carry);
        eng::PeriodicTimer real(1s, eng::TimeBase::Real, eng::Overrun::Carry);
        int g = 0, r = 0;
        for (int i = 0; i < 10; ++i) {
            Frame(0.25);
            // Without an argument, Tick takes the delta of the engine's current frame on the
            // timer's own time base, so it has to follow Frame and run once for each.
            g += game.Tick();
            r += real.Tick();
        }
        EXPECT_EQ(g, c.game);
        EXPECT_EQ(r, c.real);
    }
}

}  // namespace

namespace {

// What a timer reports frame by frame: the frame index (from 1) and the
// periods completed, on plain 1/60 s frames, or on frames standing for as
// many as the engine says nothing falls due in (each after a plain one).
struct Fired {
    std::vector<std::pair<long, int>> ticks;
    // What is left in the timer at the end, which tells apart two runs that fired alike but summed
    // differently.
    float elapsed = 0.0f;
};

template <class Rep>
Fired RunTimer(Rep period, eng::TimeBase base, eng::Overrun overrun, float scale, bool skip) {
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine(eng::EngineConfig{clock, nullptr});
    eng::Time::SetTimeScale(scale);
    eng::BasicPeriodicTimer<Rep> t(std::chrono::duration<Rep>(period), base, overrun);
    Fired out;
    const double dt = 1.0 / 60.0;
    std::vector<double> marks, ahead;
    std::vector<float> upcoming;
    // True asks for a plain frame next. It holds for the first frame and again after each merged
    // one.
    bool settle = true;
    const long last = 60 * 20;
    while (engine.time().frameCount < last) {
        int n = 1;
        if (skip && !settle) {
            ahead.clear();
            double now = clock->Now();
            // The look ahead is cut at the last frame, so the merged run is not offered frames
            // past 1200 and its leftover time can be compared with the plain run's.
            const long left = std::min(60L, last - engine.time().frameCount);
            // Adds dt step by step, as the clock is advanced below, so the predicted times carry
            // the same rounding as the ones the engine will get.
            for (long i = 0; i < left; ++i) ahead.push_back(now += dt);
            engine.time().DeltasFor(ahead, upcoming);
            n = engine.FramesBeforeDue(upcoming);
        }
        settle = n > 1;
        marks.clear();
        for (int i = 0; i < n; ++i) {
            clock->Advance(dt);
            marks.push_back(clock->Now());
        }
        engine.Frame(marks);
        // A merged frame gets a single Tick, recorded under the number of its last frame. If a
        // period fell due earlier inside it, that number would be later than in the plain run.
        if (const int p = t.Tick()) out.ticks.emplace_back(engine.time().frameCount, p);
    }
    out.elapsed = static_cast<float>(t.elapsed().count());
    return out;
}

TEST(PeriodicTimerSkip, FiresOnTheSameFramesWhenFramesBetweenDueMomentsRunAsOne) {
    struct Case {
        double period;
        eng::TimeBase base;
        eng::Overrun overrun;
        float scale;
    };
    // At 60 frames a second, 2.5 s and 130/60 s last 150 and 130 frames, longer than the look
    // ahead of 60, so those periods are crossed in several merged steps. The shorter ones fall due
    // within one.
    const Case cases[] = {
        {1.0, eng::TimeBase::Game, eng::Overrun::Carry, 1.0f},
        {1.0, eng::TimeBase::Game, eng::Overrun::Carry, 2.0f},
        {0.3, eng::TimeBase::Real, eng::Overrun::Drop, 2.0f},
        {2.5, eng::TimeBase::Game, eng::Overrun::Drop, 1.0f},
        {130.0 / 60.0, eng::TimeBase::Real, eng::Overrun::Carry, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " s at x" << c.scale);
        const Fired plainF = RunTimer<float>(float(c.period), c.base, c.overrun, c.scale, false);
        const Fired skipF = RunTimer<float>(float(c.period), c.base, c.overrun, c.scale, true);
        EXPECT_EQ(plainF.ticks, skipF.ticks);
        EXPECT_EQ(plainF.elapsed, skipF.elapsed);
        const Fired plainD = RunTimer<double>(c.period, c.base, c.overrun, c.scale, false);
        const Fired skipD = RunTimer<double>(c.period, c.base, c.overrun, c.scale, true);
        EXPECT_EQ(plainD.ticks, skipD.ticks);
        EXPECT_EQ(plainD.elapsed, skipD.elapsed);
        // Two empty lists would be equal as well, so the timer must have fired.
        EXPECT_FALSE(plainD.ticks.empty());
    }
}

// A frame standing for several adds each delta to the clocks' sums in turn.
TEST(PeriodicTimerSkip, AFrameStandingForSeveralSumsTimeAsTheyWould) {
    auto run = [](bool skip) {
        auto clock = std::make_shared<eng::ManualClock>();
        eng::Engine engine(eng::EngineConfig{clock, nullptr});
        eng::Time::SetTimeScale(1.5f);
        std::vector<double> marks;
        for (int i = 0; i < 600; ++i) {
            clock->Advance(1.0 / 60.0);
            marks.push_back(clock->Now());
            // 600 frames make 16 groups of 37, which is 592. The last 8 are handed over after the
            // loop, so both runs end at the same frame count.
            if (!skip || marks.size() == 37) {
                engine.Frame(marks);
                marks.clear();
            }
        }
        if (!marks.empty()) engine.Frame(marks);
        const eng::TimeState& t = engine.time();
        return std::vector<double>{t.time, t.unscaledTime, double(t.frameCount)};
    };
    EXPECT_EQ(run(false), run(true));
}

}  // namespace

namespace {

// The first frame on which game time is `seconds` past the start, compared
// by hand on plain frames, or by a mark on frames standing for as many as
// the engine allows.
long FirstPassed(float seconds, float scale, bool skip) {
    // Returns the number of the frame on which the wait ended, or -1 if it had not ended by frame
    // 6000. That is 100 s of clock time, far beyond the longest wait of 30 s used below.
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine(eng::EngineConfig{clock, nullptr});
    eng::Time::SetTimeScale(scale);
    // One frame runs first, so the start is a moment the engine has already reached, and both ways
    // of comparing begin from the same float.
    engine.Frame();
    const float start = eng::Time::time();
    eng::GameTimeMark mark;
    mark.Set(start, seconds);
    mark.Passed();  // its owner looks every frame
    const double dt = 1.0 / 60.0;
    std::vector<double> marks, ahead;
    std::vector<float> upcoming;
    while (engine.time().frameCount < 6000) {
        int n = 1;
        if (skip) {
            ahead.clear();
            double now = clock->Now();
            for (int i = 0; i < 60; ++i) ahead.push_back(now += dt);
            engine.time().DeltasFor(ahead, upcoming);
            n = engine.FramesBeforeDue(upcoming);
        }
        marks.clear();
        for (int i = 0; i < n; ++i) {
            clock->Advance(dt);
            marks.push_back(clock->Now());
        }
        engine.Frame(marks);
        // The plain run subtracts and compares in float. The mark must turn true on that very
        // frame, although in the merged run it is asked less often.
        const bool passed = skip ? mark.Passed() : eng::Time::time() - start >= seconds;
        if (passed) return engine.time().frameCount;
    }
    return -1;
}

TEST(GameTimeMark, IsPassedOnTheSameFrameWhenFramesBeforeItRunAsOne) {
    for (float seconds : {0.5f, 7.3f, 30.0f})
        for (float scale : {1.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message() << seconds << " s at x" << scale);
            const long plain = FirstPassed(seconds, scale, false);
            // Both runs could give -1 and still agree, so the plain one must have ended first.
            ASSERT_GT(plain, 0);
            EXPECT_EQ(plain, FirstPassed(seconds, scale, true));
        }
}

}  // namespace

namespace {

// Frames at 1/60 s, as many as `n`, run as one.
void RunAsOne(eng::Engine& engine, eng::ManualClock& clock, int n) {
    std::vector<double> marks;
    for (int i = 0; i < n; ++i) {
        clock.Advance(1.0 / 60.0);
        marks.push_back(clock.Now());
    }
    engine.Frame(marks);
}

eng::Routine WaitThenCount(int* resumed) {
    co_await eng::WaitSeconds{0.5f};
    ++*resumed;
}

// What only changes the picture bounds a skipped stretch while frames are
// shown, and is passed over while none are; a game timer bounds it always.
TEST(PresentationOnlySkip, BoundsTheFramesOnlyWhilePresenting) {
    for (const bool presenting : {true, false}) {
        SCOPED_TRACE(presenting ? "presenting" : "headless");
        auto clock = std::make_shared<eng::ManualClock>();
        eng::Engine engine(eng::EngineConfig{clock, nullptr});
        engine.scenes().SetPresenting(presenting);
        eng::PeriodicTimer popUp(std::chrono::duration<float>(0.25f), eng::TimeBase::Game,
                                 eng::Overrun::Drop);
        popUp.SetPresentationOnly();
        eng::PeriodicTimer game(std::chrono::duration<float>(2.0f), eng::TimeBase::Game,
                                eng::Overrun::Carry);
        int resumed = 0;
        engine.routines().Start(WaitThenCount(&resumed), nullptr, "blink",
                                eng::RoutineUse::Presentation);
        engine.Frame();
        popUp.Tick();
        game.Tick();
        std::vector<double> ahead;
        double now = clock->Now();
        for (int i = 0; i < 180; ++i) ahead.push_back(now += 1.0 / 60.0);
        std::vector<float> upcoming;
        engine.time().DeltasFor(ahead, upcoming);
        // The pop-up fires 0.25 s on, the routine resumes 0.5 s on, the game timer at 2 s.
        const int frames = engine.FramesBeforeDue(upcoming);
        EXPECT_EQ(frames, (presenting ? popUp : game).DueIn(upcoming, 1.0f));
        // Passed over, the pop-up still counts every period it completed.
        RunAsOne(engine, *clock, frames);
        const int periods = popUp.Tick();
        if (presenting)
            EXPECT_EQ(periods, 1);
        else
            EXPECT_GE(periods, 7);
        EXPECT_EQ(game.Tick(), presenting ? 0 : 1);
        EXPECT_EQ(resumed, presenting ? 0 : 1);
    }
}

TEST(PresentationOnlySkip, ATimerKeepsWhatItIsForWhenAssignedAnother) {
    eng::PeriodicTimer t(std::chrono::duration<float>(1.0f), eng::TimeBase::Game,
                         eng::Overrun::Drop);
    eng::PeriodicTimer popUp(std::chrono::duration<float>(3.0f), eng::TimeBase::Game,
                             eng::Overrun::Drop);
    popUp.SetPresentationOnly();
    t = popUp;
    EXPECT_TRUE(t.presentationOnly());
    const eng::PeriodicTimer copy(t);
    EXPECT_TRUE(copy.presentationOnly());
}

}  // namespace
