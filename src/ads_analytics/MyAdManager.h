#pragma once
// The game's way to advertisements. Reward windows ask IsRewardADReady first
// and show the no-advertisement notice when it is false.

#include <functional>

#include "ads_analytics/AdType.h"

class MyAdManager {
  public:
    MyAdManager() = delete;

    static bool IsRewardADReady();
    // `doneCallBack` runs on the main thread shortly after the reward is
    // earned; `failedCallBack` (optional) when the advertisement fails to show.
    static void ShowRewardAD(AdType adType, std::function<void()> doneCallBack,
                             std::function<void()> failedCallBack = {});
    // Shown only when the pacing allows it (opening pause, interval).
    static void ShowInterstitialAD();
    static void ShowBannerAD();
    static void HideBannerAD();
};
