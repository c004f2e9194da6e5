// The trophy's window: sold once for half a minute to a minute and a half of
// income, then an interstitial as the ad pacing allows.

#include "game_windows/GoldItemWindow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/ToolMgr.h"
#include "engine/time/Time.h"
#include "support/TipFixture.h"

namespace {

constexpr const char* kSell = "UIRoot2D/ModalPanel/Win_GoldItemWindow/Root/btnOK";

class GoldProduct : public TipGame {
  protected:
    // Waits for a trophy, taps it and sells it; the interstitial, if any, is closed.
    void SellNext() {
        ASSERT_TRUE(Tap(WaitFor(TipGiftType::GoldProduct)));
        ASSERT_TRUE(IsOpen("GoldItemWindow"));
        ASSERT_TRUE(input().TapNode(kSell));
        ASSERT_FALSE(IsOpen("GoldItemWindow"));
        Step(2.5);
        if (AdManager::Instance().IsPlayingAD) Network().Close();
    }
};

TEST_F(GoldProduct, SoldOnceHoweverOftenTapped) {
    BootWith(AdNetworkMode::Always);
    BuyFirstTask();
    ASSERT_TRUE(Tap(WaitFor(TipGiftType::GoldProduct)));
    ASSERT_TRUE(IsOpen("GoldItemWindow"));
    eng::Time::SetTimeScale(0.0f);  // no income while the gold is compared
    const double gold = CurrencyMgr::Instance().Gold();
    const double reward = Trophy().reward;
    const double n =
        reward / (WorldMgr::Instance().PerSecondIncome() * TipGiftInfo::GOLD_PRODUCT_MUL);
    EXPECT_NEAR(n, std::round(n), 1e-9);
    EXPECT_GE(n, 10.0);
    EXPECT_LE(n, 29.0);
    EXPECT_EQ(Trophy().txtCount->text(), ToolMgr::Instance().ACNum(reward));

    ASSERT_TRUE(input().TapNode(kSell));
    Trophy().OnSellClick();
    Trophy().OnSellClick();
    EXPECT_FALSE(IsOpen("GoldItemWindow"));
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), std::nearbyint(gold + reward));
    EXPECT_EQ(flights, std::vector<int>{10});
    EXPECT_EQ(Gifts().curShowCount, 0);
    EXPECT_EQ(AdManager::Instance().InterstitialAdCount(), 1);
}

struct Pacing {
    const char* what;
    float pause, interval;
    int shownAfter[3];  // interstitials shown after the first, second, third sale
};

class SalePacing : public GoldProduct, public ::testing::WithParamInterface<Pacing> {};

// Trophies come at 180 s, 310 s and 440 s of play. After the opening pause
// the interval counts on from the pause: 150 s makes the first one ready at 150 s.
TEST_P(SalePacing, TheInterstitialAfterASaleFollowsTheAdPacing) {
    const Pacing& p = GetParam();
    BootWith(AdNetworkMode::Always, p.pause, p.interval);
    for (int sale = 0; sale < 3; ++sale) {
        SellNext();
        EXPECT_EQ(AdManager::Instance().InterstitialAdCount(), p.shownAfter[sale])
            << "after sale " << sale + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SalePacing,
                         ::testing::Values(Pacing{"EverySale", 20.0f, 5.0f, {1, 2, 3}},
                                           Pacing{
                                               "InsideTheOpeningPause", 1000.0f, 5.0f, {0, 0, 0}},
                                           Pacing{"TooSoonAfterTheLast", 20.0f, 150.0f, {1, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
