#include "economy/StatsMgr.h"

#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "support/GameFixture.h"
#include "world/TaskInfo.h"
#include "world/TaskMgr.h"
#include "world/WorldInfo.h"
#include "world/WorldMgr.h"

namespace {

class StatsTest : public GameFixture {
  protected:
    StatsMgr& Stats() { return StatsMgr::Instance(); }
    // One purchase of the first exercise task, as the item view makes it.
    void BuyFirstTask(int levels = 1) {
        TaskInfo* t = WorldMgr::Instance().GetCurWorldInfo()->GetTaskMgr().GetTask(111);
        ASSERT_NE(t, nullptr);
        CurrencyMgr::Instance().MinusCoin(t->GetCost());
        t->Upgrade(levels);
    }
};

TEST_F(StatsTest, EachEventCountsOnceAndSurvivesARestart) {
    Boot();
    CurrencyMgr::Instance().SetGold(1e6);
    const double earnedBefore = Stats().GoldEarned();
    BuyFirstTask(10);
    Send::SendMsg(SendType::OpenClickSpeedUp);
    Send::SendMsg(SendType::AdWatched);
    Send::SendMsg(SendType::OfflineCollect, ObjArray{250.0});
    Frames(1);
    EXPECT_EQ(Stats().Purchases(), 1);  // one tap buying ten levels
    EXPECT_EQ(Stats().Taps(), 1);
    EXPECT_EQ(Stats().Ads(), 1);
    EXPECT_DOUBLE_EQ(Stats().GoldOffline(), 250.0);
    // Spending is not earning.
    EXPECT_DOUBLE_EQ(Stats().GoldEarned(), earnedBefore);
    const double income = WorldMgr::Instance().PerSecondIncome();
    ASSERT_GT(income, 0.0);
    EXPECT_DOUBLE_EQ(Stats().BestIncome(), income);

    // The income tick pays every second; each payment is earned once.
    const double gold = CurrencyMgr::Instance().Gold();
    Step(10.0);
    const double paid = CurrencyMgr::Instance().Gold() - gold;
    ASSERT_GT(paid, 0.0);
    EXPECT_DOUBLE_EQ(Stats().GoldEarned(), earnedBefore + paid);
    const double played = Stats().PlaySeconds();
    EXPECT_GE(played, 10.0);

    const double earned = Stats().GoldEarned();
    Restart();
    EXPECT_EQ(Stats().Purchases(), 1);
    EXPECT_EQ(Stats().Taps(), 1);
    EXPECT_EQ(Stats().Ads(), 1);
    EXPECT_DOUBLE_EQ(Stats().GoldOffline(), 250.0);
    // The wallet read back at start is not a gain.
    EXPECT_DOUBLE_EQ(Stats().GoldEarned(), earned);
    EXPECT_DOUBLE_EQ(Stats().BestIncome(), income);
    // Whole seconds are kept; the new run's first frame adds its own.
    EXPECT_NEAR(Stats().PlaySeconds(), std::floor(played), 0.1);
    EXPECT_EQ(Stats().Days(), 1);
    EXPECT_EQ(LocalSave::GetString(StatsMgr::PURCHASES, ""), "1");
}

TEST_F(StatsTest, DaysCountCalendarDaysPlayedOn) {
    Boot();
    EXPECT_EQ(Stats().Days(), 1);
    Restart();
    EXPECT_EQ(Stats().Days(), 1);  // the same day again
    // Playing into the next day counts it as the clock passes midnight.
    wall().AdvanceSeconds(86400.0);
    Step(1.5);
    EXPECT_EQ(Stats().Days(), 2);
    // A clock set back earns nothing, and coming back to a counted day neither.
    wall().AdvanceSeconds(-3 * 86400.0);
    Restart();
    EXPECT_EQ(Stats().Days(), 2);
    wall().AdvanceSeconds(3 * 86400.0);
    Restart();
    EXPECT_EQ(Stats().Days(), 2);
    wall().AdvanceSeconds(86400.0);
    Restart();
    EXPECT_EQ(Stats().Days(), 3);
}

TEST(StatsDays, LocalCalendarDayOfAUnixTime) {
    // The same local day for any time within it, the next day a day later.
    const std::int64_t t = 1'700'000'000;
    EXPECT_EQ(StatsMgr::DayOf(t + 86400), StatsMgr::DayOf(t) + 1);
    EXPECT_EQ(StatsMgr::DayOf(t + 366 * 86400), StatsMgr::DayOf(t) + 366);
}

}  // namespace
