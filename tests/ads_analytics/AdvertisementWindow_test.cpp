// The test ad network's overlay window.

#include "ads_analytics/AdvertisementWindow.h"

#include <gtest/gtest.h>

#include "ads_analytics/MyAdManager.h"
#include "engine/platform/EngineComponents.h"
#include "engine/ui/UiComponents.h"
#include "launch/WindowComponents.h"
#include "support/AdsFixture.h"

namespace {

class AdOverlay : public AdsFixture {
  protected:
    // Component types are registered here, before any test boots the game; each test calls
    // BootWith itself with its own settings.
    void SetUp() override {
        AdsFixture::SetUp();
        eng::RegisterEngineComponents();
        eng::RegisterUiComponents();
        RegisterWindowComponents();
    }
    // Fetched anew on each call, so a test checks it for null once before using its fields.
    AdvertisementWindow* overlay() { return AdvertisementWindow::Instance(); }
    std::string Countdown() { return overlay()->txtCountdown->text(); }
    bool CloseShown() { return overlay()->btnClose->node()->activeInHierarchy(); }
};

TEST_F(AdOverlay, RewardedShowsACountdownAndPaysOnlyWhenWatchedToTheEnd) {
    BootWith(Quick());
    int done = 0;
    MyAdManager::ShowRewardAD(AdType::FreeGold, [&] { ++done; });
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(overlay()->hasOpen);
    EXPECT_EQ(overlay()->node()->parent()->name(), "SystemPanel");
    EXPECT_EQ(overlay()->node()->Find("Root/txtTitle")->GetComponent<eng::Text>()->text(),
              "Advertisement");
    Frames(1);
    EXPECT_EQ(Countdown(), "3");
    EXPECT_TRUE(CloseShown());  // leaving early is allowed, and forfeits the reward
    // 1.5 of the 3 seconds are left, and the countdown rounds up to 2.
    Step(1.5);
    EXPECT_EQ(Countdown(), "2");
    // 3.2 seconds in total: the countdown has ended, and the extra 0.2 covers the tenth of a
    // second before the done callback.
    Step(1.7);
    EXPECT_EQ(Countdown(), "");
    EXPECT_EQ(done, 1);
    overlay()->btnClose->Press();
    EXPECT_FALSE(overlay()->hasOpen);
    EXPECT_FALSE(ads().IsPlayingAD);

    MyAdManager::ShowRewardAD(AdType::FreeGold, [&] { ++done; });
    Step(1);
    overlay()->btnClose->Press();
    // Together with the second already watched this is 4 seconds, enough for a full view and its
    // callback, so a reward still pending after the early close would show up in done.
    Step(3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(overlay()->hasOpen);
}

TEST_F(AdOverlay, InterstitialCloseButtonAppearsAfterItsDelay) {
    AdsConfig config = Quick();
    // Without the opening pause an interstitial may show right after boot.
    config.enableOpenIntervalTime = false;
    config.interstitialCloseAfter = 1.0f;
    BootWith(config);
    MyAdManager::ShowInterstitialAD();
    ASSERT_TRUE(overlay()->hasOpen);
    Frames(1);
    EXPECT_FALSE(CloseShown());
    // The frame before plus 1.1 seconds passes the one-second delay of the close button.
    Step(1.1);
    EXPECT_TRUE(CloseShown());
    overlay()->btnClose->Press();
    EXPECT_FALSE(overlay()->hasOpen);
    EXPECT_FALSE(ads().IsPlayingAD);
    EXPECT_FALSE(ads().isReadyInterTime);  // the interval counts from the close
}

}  // namespace
