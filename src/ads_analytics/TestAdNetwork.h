#pragma once
// The test ad network: no real network exists, so advertisements are a
// model of one. Each format loads for a while and then fills or not (always,
// never, or by chance in flaky mode); a shown advertisement runs a countdown
// and stays until closed. A rewarded advertisement earns its reward only
// when the countdown has run out; closing it earlier forfeits the reward.
// The "Advertisement" overlay window draws this model and forwards its
// close button here.

#include <functional>
#include <random>
#include <string>

#include "ads_analytics/AdAdapter.h"
#include "ads_analytics/AdsConfig.h"

class TestAdNetwork : public IAdAdapter {
  public:
    enum class Format { None, Rewarded, Interstitial };

    explicit TestAdNetwork(const AdsConfig& config);

    void Init() override;
    bool IsInitialized() const override { return initialized_; }
    void Update(float dt) override;

    bool IsRewardedReady() const override;
    bool IsInterstitialReady() const override;
    bool IsBannerReady() const override;
    void ShowRewarded() override;
    void ShowInterstitial() override;
    void ShowBanner() override;
    void HideBanner() override { bannerShown_ = false; }
    void DestroyBanner() override { bannerShown_ = false; }

    // The advertisement on screen (None when nothing is shown).
    Format Showing() const { return showing_; }
    const std::string& ShowingUnit() const { return showingUnit_; }
    // Whole seconds left on the countdown, rounded up.
    int Countdown() const;
    float Remaining() const { return remaining_; }
    // An interstitial can be closed once its close delay has passed; a
    // rewarded one at any time (early means no reward).
    bool CanClose() const;
    // The close button. Returns false when nothing is shown or it is too early.
    bool Close();
    bool BannerShown() const { return bannerShown_; }
    AdNetworkMode Mode() const { return config_.mode; }

    // The overlay's hooks: an advertisement came on screen / went away.
    std::function<void()> onShown;
    std::function<void()> onHidden;

  private:
    struct Slot {
        bool loaded = false;
        float wait = 0.0f;  // until the current load attempt ends
    };
    void StartLoad(Slot& slot, float after);
    void StepSlot(Slot& slot, float dt);
    bool Fills();
    // Flaky mode: a filled advertisement may still fail to show.
    bool ShowFails();

    AdsConfig config_;
    std::mt19937 random_;
    bool initStarted_ = false;
    bool initialized_ = false;
    float initWait_ = 0.0f;
    Slot rewarded_, interstitial_;
    Format showing_ = Format::None;
    std::string showingUnit_;
    float remaining_ = 0.0f;
    float elapsed_ = 0.0f;
    bool rewardEarned_ = false;
    bool bannerShown_ = false;
};
