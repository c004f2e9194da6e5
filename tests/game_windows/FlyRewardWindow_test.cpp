/*
 * Taps its way through the reward offer once for every way its advert can go: watched to the end,
 * not available, closed early, and the double income variant opened from the income button. Each
 * test opens an offer, stops the time scale with Pause, notes the gold, taps the accept button and
 * lets time pass, so a later change of gold can be laid to the offer. Resume then gives the time
 * scale back.
 */
#include "game_windows/FlyRewardWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/time/Time.h"
#include "support/FlyRewardFixture.h"

namespace {

class FlyOffer : public FlyRewardGame {
  protected:
    double Gold() { return CurrencyMgr::Instance().Gold(); }
    // The next bonus, tapped; its offer open.
    void OfferFromBonus() {
        WaitForBonus();
        Step(2.5);
        TapBonus();
        ASSERT_TRUE(OfferOpen());
    }
    // The accept button of the kind on offer.
    std::string AcceptPath() {
        // Whatever is not a Boost gets the collect button, so the double income variant cannot use
        // this helper and its test spells out its own path.
        return std::string(kOfferPath) + (Offer().curRewardType == FlyRewardType::Boost
                                              ? "Root/BG/BG/FlyRewardAccelerate/btnAccelerate"
                                              : "Root/BG/BG/FlyRewardMoney/btnCollect");
    }
    // The gym stands still while the advert plays on real time, so any change
    // of gold is the offer's.
    void Pause() { eng::Time::SetTimeScale(0.0f); }
    void Resume() {
        // With a boost open the time scale is left as it stands; without one it goes back to 1.
        if (!WorldMgr::Instance().BoostOpen()) eng::Time::SetTimeScale(1.0f);
    }
};

TEST_F(FlyOffer, WatchedToTheEndEachKindPaysWhatItOffers) {
    BuyFirstTask();
    bool sawCoin = false, sawBoost = false;
    // The test does not choose the kind, so it takes up to eight bonuses until both have come up.
    // The two checks after the loop fail if one never did.
    for (int i = 0; i < 8 && !(sawCoin && sawBoost); ++i) {
        OfferFromBonus();
        // Kind and reward are read before the tap, because the offer is closed by the time they
        // are compared.
        const FlyRewardType kind = Offer().curRewardType;
        const double reward = Offer().reward;
        Pause();
        const double before = Gold();
        ASSERT_TRUE(input.TapNode(AcceptPath()));
        ASSERT_EQ(Network().Showing(), TestAdNetwork::Format::Rewarded);
        EXPECT_TRUE(OfferOpen());  // behind the advert
        Step(3.2);                 // watched to the end; the reward follows the close
        ASSERT_TRUE(Network().Close());
        Step(0.3);
        EXPECT_FALSE(OfferOpen());
        if (kind == FlyRewardType::Coin) {
            sawCoin = true;
            EXPECT_DOUBLE_EQ(reward, WorldMgr::Instance().PerSecondIncome() * 300.0);
            // With 100 gold before and a reward of 30.4 the balance must read 130.
            EXPECT_EQ(Gold(), std::nearbyint(before + reward));  // gold is whole
        } else {
            sawBoost = true;
            EXPECT_TRUE(WorldMgr::Instance().BoostOpen());
            // A boost brings no lump sum: a gain as large as FlyGold would fail here.
            EXPECT_LT(Gold() - before, WorldMgr::Instance().FlyGold());
        }
        Resume();
    }
    EXPECT_TRUE(sawCoin);
    EXPECT_TRUE(sawBoost);
}

TEST_F(FlyOffer, WithoutAnAdvertTheNoticeShowsAndNothingIsPaid) {
    Shutdown();
    BootWith(AdNetworkMode::Never);
    BuyFirstTask();
    OfferFromBonus();
    Pause();
    const double before = Gold();
    ASSERT_TRUE(input.TapNode(AcceptPath()));
    EXPECT_TRUE(NoticeOpen());  // "No Ad Ready!"
    EXPECT_TRUE(OfferOpen());
    Step(5.0);
    EXPECT_EQ(Gold(), before);
    EXPECT_FALSE(WorldMgr::Instance().BoostOpen());
    EXPECT_TRUE(OfferOpen());
    Resume();
}

TEST_F(FlyOffer, AnAdvertClosedEarlyPaysNothing) {
    BuyFirstTask();
    OfferFromBonus();
    Pause();
    const double before = Gold();
    ASSERT_TRUE(input.TapNode(AcceptPath()));
    ASSERT_EQ(Network().Showing(), TestAdNetwork::Format::Rewarded);
    Step(1.5);
    ASSERT_TRUE(Network().Close());
    // Much longer than the 0.3 s in which a watched advert pays, so a late payment would show up.
    Step(2.0);
    EXPECT_EQ(Gold(), before);
    EXPECT_FALSE(WorldMgr::Instance().BoostOpen());
    // Still on offer; declining then closes it without pay.
    ASSERT_TRUE(OfferOpen());
    ASSERT_TRUE(input.TapNode(std::string(kOfferPath) + "Root/BG/btnClose"));
    EXPECT_FALSE(OfferOpen());
    EXPECT_EQ(Gold(), before);
    Resume();
}

TEST_F(FlyOffer, TheDoubleIncomeVariantStartsDoubleIncome) {
    BuyFirstTask();
    Step(0.5);
    ASSERT_TRUE(input.TapNode(kIncomeButton));
    Step(0.4);
    ASSERT_TRUE(OfferOpen());
    EXPECT_TRUE(Offer().incomeGo->activeSelf());
    EXPECT_FALSE(Offer().cashGo->activeSelf());
    EXPECT_FALSE(Offer().boostGo->activeSelf());
    EXPECT_TRUE(Offer().txtDesc->node()->activeSelf());
    Pause();
    const double before = Gold();
    ASSERT_TRUE(input.TapNode(std::string(kOfferPath) + "Root/BG/BG/Double/btnBoost"));
    Step(3.2);
    ASSERT_TRUE(Network().Close());
    Step(0.3);
    EXPECT_TRUE(WorldMgr::Instance().DoubleIncomeOpen());
    EXPECT_EQ(Gold(), before);
    EXPECT_FALSE(OfferOpen());
    Resume();
}

}  // namespace
