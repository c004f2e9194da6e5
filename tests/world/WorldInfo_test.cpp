/*
 * Tests how the world pays its income over time and how the timed rewards change that. Every test
 * starts from the same world with 100 gold and 6 gold per second, sends a reward message or sets
 * the clock, and lets time pass with Step(). Payments follow game time, so a faster clock pays
 * more often and a stopped one not at all, while the three minutes of a reward are counted in real
 * seconds.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "support/WorldFixture.h"

namespace {

// A world earning 6 gold per second.
class Income : public WorldModel {
  protected:
    void SetUp() override {
        WorldModel::SetUp();
        Tables(TaskRow(111, "Exercise", "Bar"));
        LocalSave::SetInt("Task_111_World0_Level", 1);
        Load(100);
        ASSERT_EQ(world().PerSecondIncome, 6);
        // Listening begins after the load, so its messages aren't counted as payments.
        msgs.Listen<SendType::GoldChange, SendType::OpenBoost, SendType::OpenDoubleIncome,
                    SendType::TimeScaleChange, SendType::ClickSpeedUpOpen>();
    }
    int Payments() const { return msgs.Count(SendType::GoldChange); }
    WorldMgr& mgr() { return WorldMgr::Instance(); }
};

TEST_F(Income, OnePaymentPerCompletedGameSecondAndTheOvershootIsDropped) {
    struct Case {
        double dt;
        int payments;  // in 12 seconds
    };
    // 0.3 s frames reach the second at 1.2 s; the 0.2 s past it are lost.
    const Case cases[] = {{1.0 / 60, 12}, {0.25, 12}, {0.3, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        // The reset keeps a part of a second left over from the previous case from moving the
        // first payment of this one.
        world().incomeTimer.Reset();
        msgs.Clear();
        const double before = gold();
        Step(12, c.dt);
        EXPECT_EQ(Payments(), c.payments);
        EXPECT_EQ(gold(), before + 6 * c.payments);
    }
}

TEST_F(Income, DoubleIncomeDoublesPaymentsForThreeRealMinutes) {
    Send::SendMsg(SendType::OpenDoubleIncome, ObjArray{true});
    EXPECT_TRUE(mgr().DoubleIncomeOpen());
    Step(10);
    EXPECT_EQ(gold(), 100 + 12 * 10);
    // Together with the first 10 seconds this makes 179.5 of the 180. The one message counted so
    // far is the test's own; the second, with false, comes from the end of the reward.
    Step(169.5);
    EXPECT_NEAR(mgr().GetDoubleIncomeTime(), 0.5, 0.05);
    EXPECT_EQ(msgs.Count(SendType::OpenDoubleIncome), 1);
    Step(1);
    ASSERT_EQ(msgs.Count(SendType::OpenDoubleIncome), 2);
    EXPECT_FALSE(std::any_cast<bool>(msgs.Args(SendType::OpenDoubleIncome, 1)[0]));
    EXPECT_FALSE(mgr().DoubleIncomeOpen());
    const double after = gold();
    Step(10);
    EXPECT_EQ(gold(), after + 60);
    EXPECT_EQ(msgs.Count(SendType::OpenDoubleIncome), 2);
}

TEST_F(Income, SpeedBoostRunsTheGameClockTwiceAsFastForThreeRealMinutes) {
    Send::SendMsg(SendType::OpenBoost, ObjArray{true});
    EXPECT_EQ(eng::Time::timeScale(), 2.0f);
    EXPECT_EQ(std::any_cast<float>(msgs.Args(SendType::TimeScaleChange)[0]), 2.0f);
    msgs.Clear();
    Step(10);
    // Two payments per real second.
    EXPECT_EQ(Payments(), 20);
    // After 179.5 real seconds the game clock has run for about 359. A timer on game time would
    // have ended the boost after 90 real seconds.
    Step(169.5);
    EXPECT_TRUE(mgr().BoostOpen());
    EXPECT_EQ(eng::Time::timeScale(), 2.0f);
    Step(1);
    EXPECT_FALSE(mgr().BoostOpen());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    ASSERT_EQ(msgs.Count(SendType::OpenBoost), 1);
    EXPECT_FALSE(std::any_cast<bool>(msgs.Args(SendType::OpenBoost)[0]));
    msgs.Clear();
    Step(10);
    EXPECT_EQ(Payments(), 10);
}

TEST_F(Income, ARewardStartedAgainRestartsItsThreeMinutes) {
    Send::SendMsg(SendType::OpenBoost, ObjArray{true});
    Step(100);
    Send::SendMsg(SendType::OpenBoost, ObjArray{true});
    // This is 279 seconds after the first start but only 179 after the second. The boost ends two
    // seconds later, so the time left from the first start was replaced and not added.
    Step(179);
    EXPECT_TRUE(mgr().BoostOpen());
    // Never more than twice as fast.
    EXPECT_EQ(eng::Time::timeScale(), 2.0f);
    Step(2);
    EXPECT_FALSE(mgr().BoostOpen());
}

TEST_F(Income, APausedGameHoldsTheRewardTimersAndPaysNothing) {
    Send::SendMsg(SendType::OpenDoubleIncome, ObjArray{true});
    Send::SendMsg(SendType::OpenBoost, ObjArray{true});
    Step(10);
    const float doubleLeft = mgr().GetDoubleIncomeTime();
    const float boostLeft = mgr().GetBoostTime();
    eng::Time::SetTimeScale(0);
    msgs.Clear();
    // The pause is longer than what is left of either reward, about 170 seconds, so a timer that
    // ignored it would have run out.
    Step(300);
    EXPECT_EQ(Payments(), 0);
    EXPECT_TRUE(mgr().DoubleIncomeOpen());
    EXPECT_TRUE(mgr().BoostOpen());
    EXPECT_EQ(mgr().GetDoubleIncomeTime(), doubleLeft);
    EXPECT_EQ(mgr().GetBoostTime(), boostLeft);
    // The boost puts its own clock factor back once per game second.
    eng::Time::SetTimeScale(1);
    // One and a half seconds are enough to pass the next full game second, when the factor of 2
    // returns.
    Step(1.5);
    EXPECT_EQ(eng::Time::timeScale(), 2.0f);
}

TEST_F(Income, TheClockFactorIsTheEnginesTimeScale) {
    mgr().SetSpeedUpMul(3);
    EXPECT_EQ(eng::Time::timeScale(), 3.0f);
    EXPECT_EQ(std::any_cast<float>(msgs.Args(SendType::TimeScaleChange)[0]), 3.0f);
    // The factor is worked out again from the rewards that are open. None is, so the 3 set by hand
    // falls back to 1.
    mgr().RefreshSpeedMul();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // Nothing turns the click speed-up on.
    Send::SendMsg(SendType::OpenClickSpeedUp, ObjArray{true});
    Step(2);
    EXPECT_FALSE(mgr().ClickSpeedUpOpen());
    EXPECT_EQ(msgs.Count(SendType::ClickSpeedUpOpen), 0);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(mgr().FlyGold(), 1800);
}

}  // namespace
