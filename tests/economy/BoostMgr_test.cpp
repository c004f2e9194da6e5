/*
 * Runs boosts and the fly reward on a simulated clock and checks what they do in real seconds,
 * whatever the time scale. Tests boot the game, grant time, let real seconds pass or move the wall
 * clock by hand, then compare the timers, the stored text and the messages sent. A running boost
 * is defined by its end time, so most expectations are that end minus the present. Clock jumps are
 * tried both with the game running and between a shutdown and a new boot, because the two take
 * different paths to the same time left.
 */
#include "economy/BoostMgr.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/BoostFixture.h"

namespace {

class BoostTest : public RealTimeGame {};

// Frames for the long waits. The timers count whole real seconds, so coarse
// frames end them at the same second; 60 a second would only make the booted
// game run minutes under the sanitizers.
constexpr double kCoarse = 0.25;

// Whatever hides the reward (the player, or the reward flying off), the next
// one comes 60 real seconds after the last hide and never while one is out.
struct CadenceCase {
    const char* name;
    float timeScale;
    double hideAfter;  // real seconds a reward stays on screen
    // For the normal case rewards appear at 60, 125, 190 and 255 s, each 60 s after a hide that
    // came 5 s after the show. The next would be at 320 s, so the count is 4.
    int shows;         // within 300 real seconds
};

class FlyCadence : public BoostTest, public ::testing::WithParamInterface<CadenceCase> {};

// Polls in steps of 0.1 s and plays the part of whatever hides the reward. At time scale 0 none
// may appear, so the interval checks inside the loop are never reached and only the final count
// speaks.
TEST_P(FlyCadence, CountsRealSecondsWhileNoRewardIsOut) {
    const CadenceCase c = GetParam();
    BootAndListen();
    if (c.timeScale == 2.0f)
        Send::SendMsg(SendType::OpenBoost, ObjArray{true});  // the speed boost reward
    else
        eng::Time::SetTimeScale(c.timeScale);
    // Proves that the boost message really set the scale to 2, since that case does not set it
    // directly.
    ASSERT_EQ(eng::Time::timeScale(), c.timeScale);

    double lastHide = 0.0;
    double shownAt = -1.0;
    for (int i = 0; i < 300 * 10; ++i) {
        Real(0.1, 0.1);
        // A reward is out when more shows than hides have been recorded. The test on shownAt makes
        // each show count once, not on every poll while it stays up.
        if (shownAt < 0 &&
            Count(SendType::ShowFlyReward) > static_cast<int>(Of(SendType::HideFlyReward).size())) {
            shownAt = real_;
            // The tolerance is two polling steps, as a show is seen only at the end of the step it
            // fell in.
            EXPECT_NEAR(shownAt - lastHide, 60.0, 0.2) << c.name;
            EXPECT_TRUE(BoostMgr::Instance().IsShowFly());
        }
        // The small margin absorbs the rounding error of adding up many steps of 0.1, which could
        // otherwise delay the hide by a whole step.
        if (shownAt >= 0 && real_ - shownAt >= c.hideAfter - 1e-6) {
            Send::SendMsg(SendType::HideFlyReward);
            lastHide = real_;
            shownAt = -1.0;
        }
    }
    EXPECT_EQ(Count(SendType::ShowFlyReward), c.shows) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Boost, FlyCadence,
                         ::testing::Values(CadenceCase{"normal", 1.0f, 5.0, 4},
                                           CadenceCase{"speed boost", 2.0f, 5.0, 4},
                                           // out for 100 s: 60 + 100 + 60 = 220, then 380
                                           CadenceCase{"left on screen", 1.0f, 100.0, 2},
                                           CadenceCase{"paused", 0.0f, 5.0, 0}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may hold only letters, digits and underscores, so the
                             // spaces of the case names are replaced.
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// Follows one boost from start to extension, overlap with a second boost, expiry and a new start.
// The waits build on each other, so changing one shifts all the later expectations.
TEST_F(BoostTest, AddTimeStartsAStoppedTimerAndExtendsARunningOne) {
    // The tab-separated columns are the row id, the boost type, its multiple, its length in
    // seconds and its icon.
    BoostTable("1\tBoost_x2\t2\t300\tboost2\n2\tBoost_x5\t5\t600\tboost5\n");
    BootAndListen();
    BoostMgr& mgr = BoostMgr::Instance();
    const std::int64_t t = Now();
    EXPECT_EQ(mgr.TotalMul(), 1.0f);
    EXPECT_EQ(mgr.GetBoostMulDes(), std::nullopt);

    mgr.AddTime(BoostType::Boost_x2, 300);
    BoostTimer& x2 = *mgr.GetTimer(BoostType::Boost_x2);
    EXPECT_EQ(x2.TotalTime(), t + 300);
    EXPECT_EQ(x2.LastTime(), t);
    EXPECT_EQ(Stored("BoostTotalTime_Boost_x2"), std::to_string(t + 300));
    EXPECT_EQ(Stored("BoostLastTime_Boost_x2"), std::to_string(t));
    EXPECT_EQ(mgr.TotalMul(), 2.0f);
    EXPECT_EQ(x2.iconStr, "boost2");

    msgs.clear();
    // The extra 0.05 s makes sure the third whole second is counted, giving 299, 298 and 297.
    Real(3.05);
    std::vector<std::int64_t> left;
    for (const Msg* m : Of(SendType::BoostTime))
        if (std::any_cast<BoostType>(m->args[0]) == BoostType::Boost_x2) {
            left.push_back(std::any_cast<std::int64_t>(m->args[1]));
            EXPECT_EQ(std::any_cast<float>(m->args[2]), 2.0f);
        }
    EXPECT_EQ(left, (std::vector<std::int64_t>{299, 298, 297}));

    Real(97.0, kCoarse);  // 100 s after the start
    mgr.AddTime(BoostType::Boost_x2, 300);
    // Extending moves the end from t + 300 to t + 600 and leaves the last stamp at the start.
    EXPECT_EQ(x2.TotalTime(), t + 600);
    EXPECT_EQ(x2.LastTime(), t);

    mgr.AddTime(BoostType::Boost_x5, 60);
    // Multiples of running boosts add up: 2 + 5 is 7, not 10.
    EXPECT_EQ(mgr.TotalMul(), 7.0f);
    EXPECT_EQ(mgr.GetBoostMulDes(), "x7");

    // The x5 runs out first and the total falls back by its multiple.
    Real(61.0, kCoarse);
    EXPECT_FALSE(mgr.GetTimer(BoostType::Boost_x5)->inUse);
    EXPECT_EQ(mgr.TotalMul(), 2.0f);
    // About 601 s have now passed since the start, just beyond the extended end at 600 s.
    Real(440.0, kCoarse);
    EXPECT_FALSE(x2.inUse);
    EXPECT_EQ(mgr.TotalMul(), 1.0f);
    // The first change, to 2, came before the messages were cleared and is not among these.
    EXPECT_EQ(Count(SendType::TotalBoostMulChange), 3);  // 7, 2, 1

    // Stopped: starts again from now, not from the old end.
    const std::int64_t later = Now();
    mgr.AddTime(BoostType::Boost_x2, 10);
    EXPECT_EQ(x2.TotalTime(), later + 10);
    EXPECT_EQ(x2.LastTime(), later);
}

// At time scale 0 no countdown runs, so the timer stays in use past its end. The first count after
// resuming finds the whole wait at once: 30 - 120 - 1 = -91, and only then does the boost stop.
TEST_F(BoostTest, PausedTimersDoNotRecountButTheirEndStillPasses) {
    BootAndListen();
    BoostMgr& mgr = BoostMgr::Instance();
    mgr.AddTime(BoostType::Boost_x4, 30);
    EXPECT_EQ(mgr.TotalMul(), 1.0f);  // no boost table: every multiple is 1
    eng::Time::SetTimeScale(0.0f);
    msgs.clear();
    Real(120.0, kCoarse);
    EXPECT_EQ(Count(SendType::BoostTime), 0);
    EXPECT_TRUE(mgr.GetTimer(BoostType::Boost_x4)->inUse);

    eng::Time::SetTimeScale(1.0f);
    Real(1.05);
    ASSERT_EQ(Count(SendType::BoostTime), 1);
    EXPECT_EQ(std::any_cast<std::int64_t>(Of(SendType::BoostTime)[0]->args[1]), -91);
    EXPECT_FALSE(mgr.GetTimer(BoostType::Boost_x4)->inUse);
}

// A boost keeps its wall-clock end while the game is closed.
struct ClosureCase {
    double closedFor;
    bool running;
    float totalMul;
};

class BoostClosure : public BoostTest, public ::testing::WithParamInterface<ClosureCase> {};

// With 300 s left, 600 s closed ends the boost and 120 s closed leaves it running with its
// multiple of 2. The end time itself must come back unchanged in both cases.
TEST_P(BoostClosure, EndTimeSurvivesARestart) {
    const ClosureCase c = GetParam();
    BoostTable("1\tBoost_x2\t2\t300\tboost2\n");
    BootAndListen();
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 600);
    Real(300.0, kCoarse);  // five minutes left
    const std::int64_t end = BoostMgr::Instance().GetTimer(BoostType::Boost_x2)->TotalTime();

    Shutdown();
    // The jump falls between shutdown and boot, so no running timer sees it and the new boot has
    // to work from what was stored.
    WallJump(c.closedFor);
    BootAndListen();
    BoostTimer& x2 = *BoostMgr::Instance().GetTimer(BoostType::Boost_x2);
    EXPECT_EQ(x2.TotalTime(), end);
    EXPECT_EQ(x2.inUse, c.running);
    EXPECT_EQ(BoostMgr::Instance().TotalMul(), c.totalMul);
    EXPECT_EQ(x2.OffestTime, end - Now());
}

INSTANTIATE_TEST_SUITE_P(Boost, BoostClosure,
                         ::testing::Values(ClosureCase{600.0, false, 1.0f},
                                           ClosureCase{120.0, true, 2.0f}),
                         [](const auto& info) {
                             return std::string(info.param.running ? "still_running" : "ended");
                         });

// Whatever the clock does, running or closed, a boost never has more time
// left than it was granted, less what really passed.
struct BoostClockCase {
    const char* name;
    double jump;        // the clock moved by hand, seconds
    bool closed;        // while the game was closed (else while it runs)
    // The grant is 300 s and 10 s are played before the jump, so 290 remain. A jump back must not
    // add to that, leaving 288 after two more seconds. A jump ahead is deducted: 290 - 60 - 2 =
    // 228, and for a day 290 - 86400 - 2 = -86112.
    std::int64_t left;  // seconds left two real seconds later
};

class BoostClock : public BoostTest, public ::testing::WithParamInterface<BoostClockCase> {};

TEST_P(BoostClock, TimeLeftNeverExceedsTheGrant) {
    const BoostClockCase c = GetParam();
    BootAndListen();
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 300);
    Real(10.0);
    if (c.closed) {
        Shutdown();
        WallJump(c.jump);
        BootAndListen();
    } else {
        WallJump(c.jump);
    }
    msgs.clear();
    Real(2.05);
    BoostTimer& x2 = *BoostMgr::Instance().GetTimer(BoostType::Boost_x2);
    // Counting by hand brings the time left up to date even for a boost that has already ended.
    x2.CountTime();
    EXPECT_EQ(x2.OffestTime, c.left) << c.name;
    for (const Msg* m : Of(SendType::BoostTime)) {
        const auto left = std::any_cast<std::int64_t>(m->args[1]);
        // No message after the jump may announce more than the 290 s that were left before it.
        EXPECT_LE(left, 290) << c.name;
    }
    EXPECT_EQ(x2.inUse, c.left > 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Boost, BoostClock,
    ::testing::Values(BoostClockCase{"back_a_day_running", -86400, false, 288},
                      BoostClockCase{"back_a_day_closed", -86400, true, 288},
                      BoostClockCase{"back_a_second_running", -1, false, 288},
                      BoostClockCase{"back_ten_years_closed", -10.0 * 365 * 86400, true, 288},
                      BoostClockCase{"ahead_a_minute_running", 60, false, 228},
                      BoostClockCase{"ahead_a_minute_closed", 60, true, 228},
                      BoostClockCase{"ahead_a_day_closed", 86400, true, -86112}),
    [](const auto& info) { return std::string(info.param.name); });

// The two jumps cancel out, so the end read before them must hold again. Some 101 s have been
// played by the check, and the last 200 s carry the boost past its 300.
TEST_F(BoostTest, AClockSetBackAndForwardAgainEndsTheBoostOnTime) {
    BootAndListen();
    BoostMgr& mgr = BoostMgr::Instance();
    mgr.AddTime(BoostType::Boost_x2, 300);
    const std::int64_t end = mgr.GetTimer(BoostType::Boost_x2)->TotalTime();
    WallJump(-3600);
    Real(100.0);
    WallJump(3600);
    Real(1.05);
    EXPECT_EQ(mgr.GetTimer(BoostType::Boost_x2)->OffestTime, end - Now());
    Real(200.0);
    EXPECT_FALSE(mgr.GetTimer(BoostType::Boost_x2)->inUse);
}

TEST_F(BoostTest, SaveGameStampsEveryTimerAndUseTimesKeepTheLongestPerMultiple) {
    BoostTable("1\tBoost_x2\t2\t300\tboost2\n2\tBoost_x5\t5\t600\tboost5\n");
    BootAndListen();
    BoostMgr& mgr = BoostMgr::Instance();
    EXPECT_TRUE(mgr.GetUseTimeDic().empty());
    mgr.AddTime(BoostType::Boost_x5, 400);
    mgr.AddTime(BoostType::Boost_x2, 100);
    mgr.AddTime(BoostType::Boost_x4, 50);    // no row: multiple 1
    mgr.AddTime(BoostType::Boost_x10, 250);  // no row: multiple 1
    Real(10.0);
    engine().SendFocus(false);  // saves
    const std::int64_t now = Now();
    // Timers that were never started are stamped as well, not only the four in use.
    for (BoostType t : AllBoostTypes()) {
        EXPECT_EQ(mgr.GetTimer(t)->LastTime(), now) << EnumName(t);
        EXPECT_EQ(Stored("BoostLastTime_" + EnumName(t)), std::to_string(now));
    }
    using Dic = std::vector<std::pair<float, std::int64_t>>;
    // Boosts of equal multiple share one entry holding the longer time: x4 has 40 s left and x10
    // has 240, so multiple 1 shows 240. The entries do not follow the order in which the boosts
    // were added.
    EXPECT_EQ(mgr.GetUseTimeDic(), (Dic{{2.0f, 90}, {1.0f, 240}, {5.0f, 390}}));
    EXPECT_EQ(mgr.GetTimer(BoostType::Boost_x2)->GetChange(), 90);
    // A timer that was never started has nothing left to report.
    EXPECT_EQ(mgr.GetTimer(BoostType::Boost_x20)->GetChange(), 0);
}

TEST_F(BoostTest, BackpackCountsAreStoredAndSpentOnlyWhenHeld) {
    // Two rows share one type, so they have separate backpack counts but feed the same timer.
    BoostTable("1\tBoost_x2\t2\t300\tboost2\n7\tBoost_x2\t3\t60\tboost2b\n");
    BootAndListen();
    BoostMgr& mgr = BoostMgr::Instance();
    ASSERT_EQ(mgr.infoList.size(), 2u);
    EXPECT_EQ(mgr.GetTimer(BoostType::Boost_x2)->multiple, 2.0f);  // the first row of its type

    mgr.AddBoost(1, false, true);
    EXPECT_EQ(mgr.GetInfo(1)->BoostBackpack(), 1);
    EXPECT_EQ(LocalSave::GetInt("BoostBackpack_1", -1), 1);
    EXPECT_EQ(Count(SendType::BoostBackpackChange), 1);

    // Asking for two with one held is refused as a whole: it is logged, nothing is spent and no
    // timer starts.
    mgr.GetInfo(1)->Use(2);
    EXPECT_TRUE(log().Contains("Not much boost_1"));
    EXPECT_EQ(mgr.GetInfo(1)->BoostBackpack(), 1);
    EXPECT_FALSE(mgr.GetTimer(BoostType::Boost_x2)->inUse);

    const std::int64_t t = Now();
    mgr.AddBoost(7, true, false);  // add and use at once: 60 s of its type
    // The added boost is spent in the same call, so the count returns to 0 while the shared timer
    // gets the 60 s of row 7.
    EXPECT_EQ(mgr.GetInfo(7)->BoostBackpack(), 0);
    EXPECT_EQ(mgr.GetTimer(BoostType::Boost_x2)->TotalTime(), t + 60);
    mgr.AddBoost(99, true, false);  // no such row: nothing
    Restart();
    // The unused boost of row 1 is read back from the store after the restart.
    EXPECT_EQ(BoostMgr::Instance().GetInfo(1)->BoostBackpack(), 1);
}

}  // namespace
