// The chest's window: a few seconds of income, ten times as much after a
// rewarded advert watched to the end, paid once per opening.

#include "game_windows/TipGiftWindow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/ToolMgr.h"
#include "engine/time/Time.h"
#include "support/TipFixture.h"
#include "window_framework/KestovMsgTipWindow.h"

namespace {

class CashGift : public TipGame {
  protected:
    static constexpr const char* kWin = "UIRoot2D/ModalPanel/Win_TipGiftWindow/Root/BG/";

    // Earning, with the first chest's window open and the game paused (the
    // income would move the gold; adverts run on real time).
    void OpenFirstChest(AdNetworkMode mode) {
        BootWith(mode);
        BuyFirstTask();
        ASSERT_TRUE(Tap(WaitFor(TipGiftType::Cash)));
        ASSERT_TRUE(IsOpen("TipGiftWindow"));
        eng::Time::SetTimeScale(0.0f);
        gold = CurrencyMgr::Instance().Gold();
    }
    bool OkShown() { return Chest().btnOK->node()->activeInHierarchy(); }
    bool TapIn(const std::string& path) { return input().TapNode(kWin + path); }
    double Paid() { return CurrencyMgr::Instance().Gold() - gold; }

    double gold = 0.0;
};

TEST_F(CashGift, ShowsAFewSecondsOfIncomeAndTenTimesThatForAnAdvert) {
    OpenFirstChest(AdNetworkMode::Always);
    const double reward = Chest().reward;
    const double n = reward / (WorldMgr::Instance().PerSecondIncome() * TipGiftInfo::CASH_MUL);
    EXPECT_NEAR(n, std::round(n), 1e-9);
    EXPECT_GE(n, 10.0);
    EXPECT_LE(n, 29.0);
    const ToolMgr& tools = ToolMgr::Instance();
    EXPECT_EQ(Chest().txtRewardCount->text(), tools.ACNum(reward));
    EXPECT_EQ(Chest().txtADReward->text(), tools.ACNum(reward * 10));
    EXPECT_EQ(Chest().txtAdMul->text(), "x10");
    EXPECT_EQ(Chest().imgIcon->spriteName, "Atlas/UI/chest_16");
    // The plain claim waits two seconds: the advert offer is read first.
    EXPECT_FALSE(OkShown());
    Step(1.6);  // 1.9 s since the tap
    EXPECT_FALSE(OkShown());
    Step(0.2);
    EXPECT_TRUE(OkShown());
}

TEST_F(CashGift, PaysOncePerOpeningHoweverOftenTapped) {
    struct Case {
        const char* how;
        double mul;
    };
    for (const Case c : {Case{"claim", 1.0}, Case{"advert", 10.0}}) {
        SCOPED_TRACE(c.how);
        OpenFirstChest(AdNetworkMode::Always);
        const double reward = Chest().reward;
        Step(1.8);
        if (c.mul == 1.0) {
            ASSERT_TRUE(TapIn("btnOK"));
        } else {
            ASSERT_TRUE(TapIn("btnAD"));
            Chest().OnADClick();  // a second tap while the advert starts
            Step(3.5);            // watched to the end; the reward a moment later
            Network().Close();
            Step(0.5);
        }
        EXPECT_FALSE(IsOpen("TipGiftWindow"));
        // Whatever else arrives for that opening pays nothing more.
        Chest().OnOKClick();
        Chest().SuccessAD();
        Chest().CollectReward(10.0f);
        EXPECT_DOUBLE_EQ(Paid(), std::nearbyint(gold + reward * c.mul) - gold);
        EXPECT_EQ(flights, std::vector<int>{10});
        EXPECT_EQ(Gifts().curShowCount, 0);
        Shutdown();
        flights.clear();
    }
}

TEST_F(CashGift, AnAdvertClosedEarlyOrMissingPaysNothing) {
    OpenFirstChest(AdNetworkMode::Always);
    ASSERT_TRUE(TapIn("btnAD"));
    Step(1.0);
    ASSERT_TRUE(Network().Close());
    Step(5.0);
    EXPECT_TRUE(IsOpen("TipGiftWindow"));
    EXPECT_EQ(Paid(), 0.0);
    // The close button declines.
    ASSERT_TRUE(TapIn("btnClose"));
    EXPECT_FALSE(IsOpen("TipGiftWindow"));
    EXPECT_EQ(Paid(), 0.0);
    EXPECT_EQ(Gifts().curShowCount, 0);
    Shutdown();

    OpenFirstChest(AdNetworkMode::Never);
    const double reward = Chest().reward;
    ASSERT_TRUE(TapIn("btnAD"));
    EXPECT_TRUE(IsOpen("KestovMsgTipWindow"));
    EXPECT_TRUE(IsOpen("TipGiftWindow"));
    EXPECT_EQ(Paid(), 0.0);
    // The plain reward can still be taken.
    Step(2.1);
    Chest().OnOKClick();
    EXPECT_DOUBLE_EQ(Paid(), std::nearbyint(gold + reward) - gold);
}

}  // namespace
