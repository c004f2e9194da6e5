#include "engine/time/PeriodicTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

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
            acc = 0;
            fired.push_back(static_cast<int>(i));
        }
    }
    return fired;
}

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
    EXPECT_EQ(t.Tick(0s), 1);
    EXPECT_EQ(t.elapsed().count(), 0.0f);
    EXPECT_EQ(t.Tick(1s), 0);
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
    const Case cases[] = {{1.0f, 2, 2}, {2.0f, 5, 2}, {0.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        eng::Time::SetTimeScale(c.timeScale);
        eng::PeriodicTimer game(1s, eng::TimeBase::Game, eng::Overrun::Carry);
        eng::PeriodicTimer real(1s, eng::TimeBase::Real, eng::Overrun::Carry);
        int g = 0, r = 0;
        for (int i = 0; i < 10; ++i) {
            Frame(0.25);
            g += game.Tick();
            r += real.Tick();
        }
        EXPECT_EQ(g, c.game);
        EXPECT_EQ(r, c.real);
    }
}

}  // namespace
