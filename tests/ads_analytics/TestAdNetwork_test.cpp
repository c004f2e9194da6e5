// The test ad network on its own: loading, fill, countdown and close.

#include "ads_analytics/TestAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Events {
    int earned = 0, rewardedClosed = 0, interClosed = 0, failed = 0;
    // The callbacks keep a pointer to this object, so it must stay where it is for as long as the
    // network can call them.
    void Attach(TestAdNetwork& n) {
        n.onUserEarnedReward = [this] { ++earned; };
        n.onRewardedClosed = [this] { ++rewardedClosed; };
        n.onInterstitialClosed = [this] { ++interClosed; };
        n.onRewardedFailedToShow = [this] { ++failed; };
    }
};

void Advance(TestAdNetwork& n, float seconds) {
    // Adding a half rounds to the nearest frame: 0.6 seconds is 12 frames even if the float
    // division gives slightly less than 12.
    const int frames = static_cast<int>(seconds / 0.05f + 0.5f);
    for (int i = 0; i < frames; ++i) n.Update(0.05f);
}

AdsConfig Settings(AdNetworkMode mode) {
    AdsConfig c;
    c.mode = mode;
    // Starting takes 0.5 seconds and loading one more, so a first advertisement is ready after
    // about 1.5 seconds.
    c.initSeconds = 0.5f;
    c.loadSeconds = 1.0f;
    c.retrySeconds = 2.0f;
    c.rewardedSeconds = 4.0f;
    c.interstitialSeconds = 3.0f;
    c.interstitialCloseAfter = 1.5f;
    return c;
}

TEST(TestAdNetworkModel, LoadsAfterInitAndReloadsAfterEachShow) {
    TestAdNetwork n(Settings(AdNetworkMode::Always));
    Events e;
    e.Attach(n);
    n.Init();
    EXPECT_FALSE(n.IsInitialized());
    // Past the start at 0.5 but not the load; the next second brings the total to 1.6 and
    // completes it.
    Advance(n, 0.6f);
    EXPECT_TRUE(n.IsInitialized());
    EXPECT_FALSE(n.IsRewardedReady());
    Advance(n, 1.0f);
    EXPECT_TRUE(n.IsRewardedReady());
    EXPECT_TRUE(n.IsInterstitialReady());
    n.ShowInterstitial();
    EXPECT_EQ(n.Showing(), TestAdNetwork::Format::Interstitial);
    EXPECT_EQ(n.Countdown(), 3);
    EXPECT_FALSE(n.IsRewardedReady());  // nothing else while one is on screen
    Advance(n, 1.0f);
    // A refused Close returns false and leaves the interstitial on screen. At 1.0 second it is too
    // early, at 1.6 the delay of 1.5 is over.
    EXPECT_FALSE(n.Close());  // the close button comes after its delay
    Advance(n, 0.6f);
    EXPECT_TRUE(n.Close());
    EXPECT_EQ(e.interClosed, 1);
    // It was on screen for 1.6 seconds, longer than the one second a load takes.
    EXPECT_TRUE(n.IsInterstitialReady());  // reloaded while it was shown
}

TEST(TestAdNetworkModel, RewardOnlyWhenWatchedToTheEnd) {
    TestAdNetwork n(Settings(AdNetworkMode::Always));
    Events e;
    e.Attach(n);
    n.Init();
    Advance(n, 2.0f);
    n.ShowRewarded();
    // 1.8 of 4 seconds are left, shown as 2. A rewarded one can be closed at any time, at the cost
    // of the reward.
    Advance(n, 2.2f);
    EXPECT_EQ(n.Countdown(), 2);
    EXPECT_TRUE(n.Close());
    EXPECT_EQ(e.earned, 0);
    EXPECT_EQ(e.rewardedClosed, 1);

    Advance(n, 1.0f);
    n.ShowRewarded();
    Advance(n, 4.1f);
    EXPECT_EQ(e.earned, 1);
    EXPECT_EQ(n.Countdown(), 0);
    // The advertisement stays up after its countdown until it is closed, and the extra frames must
    // not pay again.
    Advance(n, 3.0f);
    EXPECT_EQ(e.earned, 1);  // once
    EXPECT_TRUE(n.Close());
    // The closed event comes after an early close and after a full view alike; only
    // onUserEarnedReward tells them apart.
    EXPECT_EQ(e.rewardedClosed, 2);
}

TEST(TestAdNetworkModel, FillFollowsTheMode) {
    TestAdNetwork never(Settings(AdNetworkMode::Never));
    Events e;
    e.Attach(never);
    never.Init();
    // Room for several retries, which are two seconds apart.
    Advance(never, 10.0f);
    EXPECT_FALSE(never.IsRewardedReady());
    EXPECT_FALSE(never.IsBannerReady());
    // Showing without a loaded advertisement reports the failure at once and puts nothing on
    // screen.
    never.ShowRewarded();
    EXPECT_EQ(e.failed, 1);
    EXPECT_EQ(never.Showing(), TestAdNetwork::Format::None);

    // Flaky fills some attempts and not others, the same way for the same seed.
    auto fills = [](unsigned seed) {
        AdsConfig c = Settings(AdNetworkMode::Flaky);
        c.flakySeed = seed;
        TestAdNetwork n(c);
        n.Init();
        std::vector<bool> seen;
        for (int i = 0; i < 40; ++i) {
            Advance(n, 0.5f);
            seen.push_back(n.IsInterstitialReady());
            // A filled slot is used up by showing it, so that further load attempts follow; 1.5
            // seconds is the delay after which Close is accepted.
            if (n.IsInterstitialReady()) {
                n.ShowInterstitial();
                Advance(n, 1.5f);
                n.Close();
            }
        }
        return seen;
    };
    const auto a = fills(3);
    // Equality covers all 40 samples, so the order of hits and misses must repeat, not just their
    // number.
    EXPECT_EQ(a, fills(3));
    EXPECT_NE(std::count(a.begin(), a.end(), true), 0);
    EXPECT_NE(std::count(a.begin(), a.end(), false), 0);
}

}  // namespace
