// Interstitial pacing: opening pause, regular interval, restart at close.

#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "support/AdsFixture.h"

namespace {

using AdPacing = AdsFixture;

struct Probe {
    double at;  // seconds since boot
    bool shows;
};

struct PacingCase {
    const char* name;
    bool openPause;
    bool launchedBefore;
    float firstPause, laterPause, interval;
    std::vector<Probe> probes;
    float timeScale = 1.0f;
};

TEST_F(AdPacing, InterstitialsWaitForThePauseAndTheInterval) {
    const PacingCase cases[] = {
        // A pause longer than the interval: the first one may show as soon as it ends;
        // the interval then counts from the close.
        {"first launch",
         true,
         false,
         20,
         10,
         5,
         {{19.5, false}, {20.5, true}, {24.0, false}, {26.0, true}}},
        {"later launch", true, true, 20, 10, 5, {{9.5, false}, {10.5, true}}},
        // A pause shorter than the interval: the interval counts from launch.
        {"short pause", true, false, 2, 1, 8, {{2.5, false}, {7.5, false}, {8.5, true}}},
        // Without the pause, the interval is already full at launch.
        {"no pause", false, false, 20, 10, 5, {{0.5, true}, {4.0, false}, {6.0, true}}},
        // The pause is real time: the speed boost does not shorten it.
        {"speed boost", true, false, 20, 10, 5, {{19.5, false}, {20.5, true}}, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsConfig config = Quick();
        config.enableOpenIntervalTime = c.openPause;
        config.firstOpenInterstitialIntervalTime = c.firstPause;
        config.OpenInterstitialIntervalTime = c.laterPause;
        config.interstitialIntervalTime = c.interval;
        MakeEngine();
        LocalSave::DeleteAll();
        if (c.launchedBefore) LocalSave::SetInt("AD_IS_FIRST_OPEN", -1);
        engine().Emplace<AdsConfig>(config);
        Boot();
        eng::Time::SetTimeScale(c.timeScale);
        const double start = clock().Now();
        int shown = 0;
        for (const auto& p : c.probes) {
            Step(start + p.at - clock().Now());
            ads().ShowInterstitialAD();
            if (p.shows) ++shown;
            EXPECT_EQ(ads().InterstitialAdCount(), shown) << "at " << p.at;
            EXPECT_EQ(ads().IsPlayingAD, p.shows) << "at " << p.at;
            if (network().Showing() != TestAdNetwork::Format::None) {
                EXPECT_TRUE(network().Close());
            }
            EXPECT_FALSE(ads().IsPlayingAD);
        }
        EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT", 0), shown);
        EXPECT_EQ(LocalSave::GetInt("AD_IS_FIRST_OPEN", 1),
                  c.openPause || c.launchedBefore ? -1 : 1);
        Shutdown();
    }
}

TEST_F(AdPacing, SkipsAreLoggedAndALaterLaunchTakesTheShorterPause) {
    BootWith(Quick());
    EXPECT_TRUE(ads().m_isFirstOpen);
    EXPECT_FLOAT_EQ(ads().interIntervalTime, 20.0f);
    ads().ShowInterstitialAD();
    EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "Interstitial skipped: opening pause"));
    Step(21);
    EXPECT_FLOAT_EQ(ads().interIntervalTime, 5.0f);
    ads().ShowInterstitialAD();
    ASSERT_TRUE(network().Close());
    ads().ShowInterstitialAD();
    EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "Interstitial skipped: interval not elapsed"));
    EXPECT_EQ(ads().InterstitialAdCount(), 1);

    RestartWith(Quick());
    EXPECT_EQ(ads().InterstitialAdCount(), 1);
    EXPECT_FALSE(ads().m_isFirstOpen);
    EXPECT_FLOAT_EQ(ads().interIntervalTime, 10.0f);
    EXPECT_GT(ads().cutdownOpenTime, 9.5f);
}

}  // namespace
