#pragma once
// The bundle's ad manager: paces interstitials (an opening pause after
// launch, then a minimum interval that restarts at every close and after
// every rewarded advertisement), counts shown advertisements with
// milestones, reports advertisement events and drives the network adapter.
// Lives for the whole run on a node that survives scene loads. Its clocks
// run on real time: the speed boost does not shorten the pauses.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads_analytics/AdAdapter.h"
#include "ads_analytics/WaitLogEvent.h"
#include "core/Singleton.h"

class TestAdNetwork;

class AdManager : public SingletonMonoBehavior<AdManager> {
    ENG_COMPONENT(AdManager)

    static constexpr const char* REWARD_AD_COUNT = "PLAYER_AD_COUNT";
    static constexpr const char* INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";
    static constexpr const char* AD_IS_FIRST_OPEN = "AD_IS_FIRST_OPEN";
    static constexpr const char* TOTAL_EVENT = "ad_aa_Total_Event";

    // Reads the counters and the first-launch flag, sets up the pacing and
    // starts the adapter (the test ad network unless one was given).
    void Init();
    void Init(std::shared_ptr<IAdAdapter> adapter);

    bool IsRewardADReady() const;
    void ShowRewardAD(std::string_view name, std::function<void()> doneCallBack,
                      std::function<void()> failedCallBack);
    void ShowInterstitialAD();
    void ShowBannerAD();
    void HideBannerAD();

    int RewardAdCount() const { return m_rewardAdCount; }
    void SetRewardAdCount(int value);
    int InterstitialAdCount() const { return m_intertitialAdCount; }
    void SetInterstitialAdCount(int value);

    IAdAdapter* adapter() const { return adapter_.get(); }
    // The adapter when it is the test ad network (for its overlay window).
    TestAdNetwork* testNetwork() const;

    float curInterTime = 0.0f;
    std::string AdName;
    bool isReadyInterTime = false;
    std::function<void()> rewardDoneCallBack;
    std::function<void()> rewardFailedCallBack;
    float delayRewardTime = 0.1f;
    WaitLogEvent interLogEvent;
    WaitLogEvent rewardLogEvent;
    std::vector<int> adCountList;
    int m_rewardAdCount = 0;
    int m_intertitialAdCount = 0;
    bool m_isFirstOpen = false;
    bool IsPlayingAD = false;
    float interIntervalTime = 0.0f;
    float cutdownOpenTime = 0.0f;

  protected:
    void Update() override;
    void Advance(float dt);

  private:
    void OnInterstitialClosed();
    void OnRewardedClosed();
    void OnUserEarnedReward();
    void OnRewardedFailedToShow();
    void CheckMilestone(std::string_view kind, int value);
    static void TotalEvent(const std::string& what);

    std::shared_ptr<IAdAdapter> adapter_;
    float regularInterval_ = 10.0f;
};
