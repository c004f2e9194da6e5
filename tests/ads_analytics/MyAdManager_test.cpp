// Rewarded advertisements: reports, the delayed done callback, counters,
// milestones and the not-loaded throttle.

#include "ads_analytics/MyAdManager.h"

#include <gtest/gtest.h>

#include "core/GameOptions.h"
#include "core/LocalSave.h"
#include "support/AdsFixture.h"

namespace {

using Rewarded = AdsFixture;

TEST_F(Rewarded, DoneRunsATenthOfASecondAfterTheRewardAndHoldsBackInterstitials) {
    BootWith(Quick());
    Step(25);  // past the opening pause: an interstitial would be allowed
    ASSERT_TRUE(ads().isReadyInterTime);
    int done = 0;
    ASSERT_TRUE(MyAdManager::IsRewardADReady());
    MyAdManager::ShowRewardAD(AdType::Spin, [&] { ++done; });
    EXPECT_EQ(Total("ad_Spin_Reward_BtnClick"), 1);
    EXPECT_EQ(Total("ad_Spin_Reward_Showed"), 1);
    EXPECT_EQ(Count("design", "ad_aa_Reward_Showed:ad_Spin"), 1);
    EXPECT_TRUE(ads().IsPlayingAD);
    EXPECT_EQ(ads().AdName, "Spin");
    EXPECT_FALSE(MyAdManager::IsRewardADReady());  // one on screen at a time

    // A tenth of a second is left, which the countdown rounds up to 1; nothing has been earned
    // yet.
    Step(2.9);
    EXPECT_EQ(network().Countdown(), 1);
    EXPECT_EQ(Total("ad_Spin_Reward_Done"), 0);
    // 3.05 seconds in total. The report and the counter change at once, while the done callback
    // still waits for its tenth of a second.
    Step(0.15);  // the countdown has run out: reward earned
    EXPECT_EQ(Total("ad_Spin_Reward_Done"), 1);
    EXPECT_EQ(ads().RewardAdCount(), 1);
    EXPECT_EQ(done, 0);
    Step(0.12);
    EXPECT_EQ(done, 1);
    // The interval was full before the advertisement; earning the reward set it back to the start.
    EXPECT_FALSE(ads().isReadyInterTime);
    EXPECT_LT(ads().curInterTime, 0.1f);
    ASSERT_TRUE(network().Close());
    EXPECT_FALSE(ads().IsPlayingAD);
    // A task unlock now shows no interstitial.
    MyAdManager::ShowInterstitialAD();
    EXPECT_EQ(ads().InterstitialAdCount(), 0);
    Step(1);
    EXPECT_EQ(done, 1);  // called once only
}

TEST_F(Rewarded, ClosedEarlyOrFailedToShowGrantsNothing) {
    AdsConfig config = Quick();
    BootWith(config);
    int done = 0, failed = 0;
    MyAdManager::ShowRewardAD(
        AdType::FreeGold, [&] { ++done; }, [&] { ++failed; });
    Step(1);
    ASSERT_TRUE(network().Close());
    // Longer than the rest of the countdown and the callback delay together, so a late reward
    // would be seen.
    Step(5);
    EXPECT_EQ(done, 0);
    // Closing early is not a failure to show, so neither callback runs.
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(ads().IsPlayingAD);
    EXPECT_EQ(ads().RewardAdCount(), 0);
    EXPECT_EQ(Total("ad_FreeGold_Reward_Done"), 0);

    // A flaky network that always fails at show time.
    config.mode = AdNetworkMode::Flaky;
    // Fill and show failure are set apart: at 1.0 each, the advertisement loads and reports ready,
    // and then the show itself fails.
    config.flakyFillRate = 1.0f;
    config.flakyShowFailRate = 1.0f;
    RestartWith(config);
    ASSERT_TRUE(MyAdManager::IsRewardADReady());
    MyAdManager::ShowRewardAD(
        AdType::TipGift, [&] { ++done; }, [&] { ++failed; });
    // The failure callback runs inside ShowRewardAD: no time has passed since the call.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Total("ad_TipGift_Reward_FailedShow"), 1);
    EXPECT_FALSE(ads().IsPlayingAD);
    Step(5);
    EXPECT_EQ(done, 0);
}

TEST_F(Rewarded, MilestonesAreSentAtTheListedCountsOnly) {
    MakeEngine();
    // Written before Boot, so the manager starts from three views and the loop brings the count to
    // 4, 5 and 6.
    LocalSave::SetInt("PLAYER_AD_COUNT", 3);
    engine().Emplace<AdsConfig>(Quick());
    Boot();
    for (int i = 0; i < 3; ++i) {
        MyAdManager::ShowRewardAD(AdType::DoubleSpeed, [] {});
        // Covers the three-second countdown and the callback delay, so the view counts before it
        // is closed.
        Step(3.3);
        ASSERT_TRUE(network().Close());
    }
    EXPECT_EQ(ads().RewardAdCount(), 6);
    // Both services get the milestone at 5 and nothing at the counts on either side of it.
    for (const char* service : {"attribution", "secondary"}) {
        EXPECT_EQ(Count(service, "ad_Reward_Count_4"), 0) << service;
        EXPECT_EQ(Count(service, "ad_Reward_Count_5"), 1) << service;
        EXPECT_EQ(Count(service, "ad_Reward_Count_6"), 0) << service;
    }
    // Gets past the opening pause as well as the interval that the last reward restarted.
    Step(20);
    MyAdManager::ShowInterstitialAD();
    EXPECT_EQ(Count("attribution", "ad_Interstitial_Count_1"), 1);

    RestartWith(Quick());
    // Both counters come back from the save after the restart.
    EXPECT_EQ(ads().RewardAdCount(), 6);
    EXPECT_EQ(ads().InterstitialAdCount(), 1);
}

TEST_F(Rewarded, NotLoadedIsReportedAtMostOncePerThrottle) {
    AdsConfig config = Quick();
    config.mode = AdNetworkMode::Never;
    // With the opening pause on, the interstitial calls below would be skipped before they reach
    // the check for a loaded one.
    config.enableOpenIntervalTime = false;
    BootWith(config);
    EXPECT_FALSE(MyAdManager::IsRewardADReady());
    int done = 0;
    MyAdManager::ShowRewardAD(AdType::OfflineReward, [&] { ++done; });
    // Four seconds is inside the throttle: the second press adds nothing, not even to the click
    // counter.
    Step(4);
    MyAdManager::ShowRewardAD(AdType::OfflineReward, [&] { ++done; });
    EXPECT_EQ(Total("ad_OfflineReward_Reward_BtnClick"), 1);
    EXPECT_EQ(Total("ad_Total_Reward_Not_Load"), 1);
    EXPECT_EQ(Total("ad_OfflineReward_Reward_Not_Load"), 1);
    // 5.1 seconds after the first report the throttle is over, and the next press is reported
    // again.
    Step(1.1);
    MyAdManager::ShowRewardAD(AdType::OfflineReward, [&] { ++done; });
    EXPECT_EQ(Total("ad_Total_Reward_Not_Load"), 2);
    EXPECT_EQ(done, 0);

    // Interstitials have a throttle of their own: this one is reported although a rewarded report
    // was made just now, and the call a second later is not.
    MyAdManager::ShowInterstitialAD();
    Step(1);
    MyAdManager::ShowInterstitialAD();
    EXPECT_EQ(Total("ad_Total_Interstitial_Not_Load"), 1);
    EXPECT_EQ(ads().InterstitialAdCount(), 0);
}

TEST_F(Rewarded, CommandLineModeOverridesTheConfiguredOne) {
    const std::pair<const char*, bool> cases[] = {{"never", false}, {"always", true}, {"", true}};
    for (auto [mode, ready] : cases) {
        SCOPED_TRACE(mode);
        MakeEngine();
        // The options must be in the engine before Boot, where the network is set up.
        engine().Emplace<GameOptions>(GameOptions{mode});
        Boot();  // the shipped settings
        // Leaves time for the network to start and load.
        Step(2);
        EXPECT_EQ(MyAdManager::IsRewardADReady(), ready);
        Shutdown();
    }
}

}  // namespace
