/*
 * Takes the game out of focus, moves the wall clock and brings it back, then checks whether the
 * offline window opens and what it pays. The game must already earn when it loses focus, so
 * BuyFirstTask comes before Away wherever a window is expected. Payouts are read from the gold
 * total and from the ShowFlyEffect messages collected in msgs.
 */
#include "game_windows/OfflineWindow.h"

#include <gtest/gtest.h>

#include "ads_analytics/AdManager.h"
#include "ads_analytics/TestAdNetwork.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/CurrencyType.h"
#include "economy/OfflineMgr.h"
#include "engine/core/Engine.h"
#include "support/BoostFixture.h"
#include "window_framework/WindowMgr.h"
#include "world/WorldMgr.h"

namespace {

class OfflineWindowTest : public RealTimeGame {
  protected:
    void SetUp() override {
        RealTimeGame::SetUp();
        BootAndListen();
    }
    void BuyFirstTask() {
        TaskInfo* t = WorldMgr::Instance().GetCurWorldInfo()->GetTaskMgr().GetTask(111);
        ASSERT_NE(t, nullptr);
        const int n = t->GetUpgradeUpCount();
        CurrencyMgr::Instance().MinusCoin(t->GetCost());
        t->Upgrade(n);
    }
    // The clock moves between losing and regaining focus, so the jump counts as absence. Negative
    // seconds set the clock back.
    void Away(double seconds) {
        engine().SendFocus(false);
        WallJump(seconds);
        engine().SendFocus(true);
    }
    bool Open() { return WindowMgr::Instance().IsOpen("OfflineWindow"); }
    OfflineWindow& Window() { return *OfflineWindow::Instance(); }
    double Gold() { return CurrencyMgr::Instance().Gold(); }
    int Coins() {
        const auto fly = Of(SendType::ShowFlyEffect);
        return fly.empty() ? 0 : std::any_cast<int>(fly.back()->args[2]);
    }
};

TEST_F(OfflineWindowTest, ClosePaysTheShownAmountAndTheAdTwice) {
    BuyFirstTask();
    const double income = WorldMgr::Instance().PerSecondIncome();
    ASSERT_GT(income, 0.0);
    Real(2.0);  // the rewarded ad loads
    // Paused: the ad runs on real time, the income does not.
    eng::Time::SetTimeScale(0.0f);
    for (int mul : {1, 2}) {
        Away(600);
        ASSERT_TRUE(Open()) << mul;
        // The factor is 0.1f widened to double, which differs from a plain 0.1 by more than
        // EXPECT_DOUBLE_EQ allows. An income of 10 a second would give about 10 * 600 * 0.1 = 600.
        const double reward = income * 600 * static_cast<double>(0.1f);
        EXPECT_DOUBLE_EQ(Window().reward, reward);
        ASSERT_TRUE(Window().txtCount);
        EXPECT_EQ(Window().txtCount->text(), ToolMgr::Instance().ACNum(reward, false, 3));

        const double before = Gold();
        // Without this the second pass would also count the first payout's fly message.
        msgs.clear();
        if (mul == 1) {
            Window().btnClose->onClick.Invoke();
        } else {
            Window().btnAD->onClick.Invoke();
            EXPECT_TRUE(Open());  // the ad is running
            Real(16.0);           // watched to the end, reward a moment later
            if (TestAdNetwork* net = AdManager::Instance().testNetwork()) net->Close();
            Real(0.5);
        }
        EXPECT_FALSE(Open()) << mul;
        // The sum is rounded, not the reward alone, so a fraction in the reward can still move the
        // total.
        EXPECT_EQ(Gold(), std::nearbyint(before + reward * mul));  // gold is whole
        ASSERT_EQ(Count(SendType::ShowFlyEffect), 1);
        EXPECT_EQ(Coins(), 5 * mul);
        EXPECT_EQ(std::any_cast<CurrencyType>(Of(SendType::ShowFlyEffect)[0]->args[0]),
                  CurrencyType::Cash);
    }
}

TEST_F(OfflineWindowTest, StaysShutWithoutIncomeOrBelowFiveMinutes) {
    Away(3600);  // a new player earns nothing yet
    EXPECT_FALSE(Open());
    BuyFirstTask();
    // One second short of the 300 that the window asks for.
    Away(299);
    EXPECT_FALSE(Open());
    Away(-1200);  // clock set back: nothing offered, nothing taken
    EXPECT_FALSE(Open());
    EXPECT_DOUBLE_EQ(Gold(), 85.0);
}

TEST_F(OfflineWindowTest, TheSameAbsenceIsPaidOnce) {
    BuyFirstTask();
    Away(900);
    ASSERT_TRUE(Open());
    // Both values are taken before the first Collect, which changes the gold.
    const double before = Gold();
    const double reward = Window().reward;
    // A second tap (or the ad's late reward) after the payout adds nothing.
    Window().Collect(1);
    Window().Collect(2);
    EXPECT_EQ(Gold(), std::nearbyint(before + reward));
}

}  // namespace
