#pragma once
// What the ad manager needs of an advertising network. Events are delivered
// on the main thread, from the adapter's Update or from a Show call.

#include <functional>
#include <string>

class IAdAdapter {
  public:
    virtual ~IAdAdapter() = default;

    virtual void Init() = 0;
    virtual bool IsInitialized() const = 0;
    // Real seconds since the last call; the manager steps it every frame.
    virtual void Update(float dt) = 0;

    virtual bool IsRewardedReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsBannerReady() const = 0;
    virtual void ShowRewarded() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    std::function<void()> onInterstitialClosed;
    std::function<void()> onRewardedClosed;
    std::function<void()> onUserEarnedReward;
    std::function<void()> onRewardedFailedToShow;
};
