/*
 * Runs the pacing and bookkeeping around one advertising adapter. Init has to come first: it loads
 * the saved counts, sets the interstitial clocks and hooks the adapter's events to the private
 * handlers. From then on Update steps the adapter and the clocks, the Show calls start an
 * advertisement only when the adapter reports one ready, and the outcome comes back through the
 * handlers. A reward callback waits in its field from ShowRewardAD until DelayReward or the
 * failure handler takes it.
 */
#include "ads_analytics/AdManager.h"

#include <algorithm>

#include "ads_analytics/AdsConfig.h"
#include "ads_analytics/AdvertisementWindow.h"
#include "ads_analytics/AnalyticsSink.h"
#include "ads_analytics/SDKBundle.h"
#include "ads_analytics/TestAdNetwork.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/time/Time.h"

namespace {

// Started by OnUserEarnedReward. Restarting the interval after the callback keeps an interstitial
// from following right behind a rewarded advertisement.
eng::Routine DelayReward(AdManager* self, float seconds) {
    co_await eng::WaitSeconds{seconds, true};
    // Taken out first: the callback may start another rewarded advertisement.
    auto done = std::move(self->rewardDoneCallBack);
    // A moved-from std::function is in an unspecified state, so it is emptied by hand, and before
    // the call, or a callback newly stored by done() would be wiped.
    self->rewardDoneCallBack = nullptr;
    if (done) done();
    self->curInterTime = 0.0f;
    self->isReadyInterTime = false;
}

}  // namespace

void AdManager::Init() {
    auto network = std::make_shared<TestAdNetwork>(AdsConfig::Get());
    AdvertisementWindow::Attach(*network);
    Init(network);
}

// The adapter must not be null; it is used here without a check.
void AdManager::Init(std::shared_ptr<IAdAdapter> adapter) {
    const AdsConfig& config = AdsConfig::Get();
    eng::Engine::Get().scenes().DontDestroyOnLoad(node());
    delayRewardTime = config.delayRewardTime;
    interLogEvent = WaitLogEvent(config.DELAY_TIME);
    rewardLogEvent = WaitLogEvent(config.DELAY_TIME);
    adCountList = config.adCountList;
    regularInterval_ = config.interstitialIntervalTime;

    m_rewardAdCount = LocalSave::GetInt(REWARD_AD_COUNT, 0);
    m_intertitialAdCount = LocalSave::GetInt(INTERSTITIAL_AD_COUNT, 0);
    // A missing key reads as 1, a first launch. The flag is cleared only in the branch with the
    // opening pause, so launches without that pause do not use it up.
    m_isFirstOpen = LocalSave::GetInt(AD_IS_FIRST_OPEN, 1) == 1;
    if (config.enableOpenIntervalTime) {
        const float t = m_isFirstOpen ? config.firstOpenInterstitialIntervalTime
                                      : config.OpenInterstitialIntervalTime;
        interIntervalTime = cutdownOpenTime = t;
        LocalSave::SetInt(AD_IS_FIRST_OPEN, -1);
        LocalSave::SaveAll();
    } else {
        interIntervalTime = regularInterval_;
        cutdownOpenTime = 0.0f;
    }
    // Starting with a full interval means that, without an opening pause, the first counted frame
    // already allows an interstitial.
    curInterTime = interIntervalTime;
    isReadyInterTime = false;

    adapter_ = std::move(adapter);
    // The handlers are hooked up before the adapter's Init so that an event raised during it is
    // not lost.
    adapter_->onInterstitialClosed = [this] { OnInterstitialClosed(); };
    adapter_->onRewardedClosed = [this] { OnRewardedClosed(); };
    adapter_->onUserEarnedReward = [this] { OnUserEarnedReward(); };
    adapter_->onRewardedFailedToShow = [this] { OnRewardedFailedToShow(); };
    adapter_->Init();
}

TestAdNetwork* AdManager::testNetwork() const {
    return dynamic_cast<TestAdNetwork*>(adapter_.get());
}

void AdManager::Update() {
    if (!adapter_) return;
    const float dt = eng::Time::unscaledDeltaTime();
    adapter_->Update(dt);
    // The adapter is stepped before this check so it can finish starting up; until then the
    // opening pause and the interval stand still.
    if (!adapter_->IsInitialized()) return;
    interLogEvent.Update(dt);
    rewardLogEvent.Update(dt);
    if (isReadyInterTime) return;
    // curInterTime holds the pause length meanwhile. After a 30 s pause with a 10 s interval, 30
    // >= 10 makes an interstitial ready in the same frame; after a 4 s pause about 6 s more must
    // pass.
    if (cutdownOpenTime > 0.0f) {
        cutdownOpenTime -= dt;
        if (cutdownOpenTime > 0.0f) return;
        cutdownOpenTime = 0.0f;
        interIntervalTime = regularInterval_;
    }
    curInterTime += dt;
    if (curInterTime >= interIntervalTime) {
        curInterTime = 0.0f;
        isReadyInterTime = true;
    }
}

bool AdManager::IsRewardADReady() const {
    return adapter_ && adapter_->IsRewardedReady();
}

// The event id joins the fixed name and the detail, as in "ad_aa_Total_Event:ad_Spin_Reward_Done".
void AdManager::TotalEvent(const std::string& what) {
    AnalyticsSink::Write("ad", std::string(TOTAL_EVENT) + ":" + what, TOTAL_EVENT,
                         nlohmann::json::array({what}));
}

void AdManager::ShowInterstitialAD() {
    if (cutdownOpenTime > 0.0f) {
        eng::Log::Info("Interstitial skipped: opening pause");
        return;
    }
    if (!isReadyInterTime) {
        eng::Log::Info("Interstitial skipped: interval not elapsed");
        return;
    }
    // When nothing is loaded the interval stays elapsed, so the next call can try again at once;
    // only the report is held back by interLogEvent.
    if (adapter_ && adapter_->IsInterstitialReady()) {
        IsPlayingAD = true;
        SetInterstitialAdCount(m_intertitialAdCount + 1);
        curInterTime = 0.0f;
        isReadyInterTime = false;
        adapter_->ShowInterstitial();
    } else if (interLogEvent.IsReady()) {
        interLogEvent.AddDelayTime();
        TotalEvent("ad_Total_Interstitial_Not_Load");
    }
}

void AdManager::ShowRewardAD(std::string_view name, std::function<void()> doneCallBack,
                             std::function<void()> failedCallBack) {
    const std::string n(name);
    if (rewardLogEvent.IsReady()) TotalEvent("ad_" + n + "_Reward_BtnClick");
    if (IsRewardADReady()) {
        AdName = n;
        rewardDoneCallBack = std::move(doneCallBack);
        rewardFailedCallBack = std::move(failedCallBack);
        TotalEvent("ad_" + n + "_Reward_Showed");
        const std::string design = "ad_aa_Reward_Showed:ad_" + n;
        AnalyticsSink::Write("design", design, design, nlohmann::json::array());
        // The name, callbacks and flag are set before the call because the adapter may deliver its
        // events from inside ShowRewarded; setting the flag afterwards could leave it true after a
        // close.
        IsPlayingAD = true;
        adapter_->ShowRewarded();
    } else if (rewardLogEvent.IsReady()) {
        rewardLogEvent.AddDelayTime();
        TotalEvent("ad_Total_Reward_Not_Load");
        TotalEvent("ad_" + n + "_Reward_Not_Load");
    }
}

void AdManager::ShowBannerAD() {
    if (adapter_ && adapter_->IsBannerReady()) adapter_->ShowBanner();
}

void AdManager::HideBannerAD() {
    if (adapter_) adapter_->HideBanner();
}

// The clock keeps running while the advertisement is up. With a 10 s interval and a 15 s
// advertisement the next one would already be ready at the close, hence this second reset.
void AdManager::OnInterstitialClosed() {
    IsPlayingAD = false;
    curInterTime = 0.0f;
    isReadyInterTime = false;
}

// The callbacks are left alone, since DelayReward may still be waiting to run the done one.
void AdManager::OnRewardedClosed() {
    IsPlayingAD = false;
}

void AdManager::OnUserEarnedReward() {
    SetRewardAdCount(m_rewardAdCount + 1);
    Send::SendMsg(SendType::AdWatched);
    TotalEvent("ad_" + AdName + "_Reward_Done");
    StartCoroutine(DelayReward(this, delayRewardTime));
}

void AdManager::OnRewardedFailedToShow() {
    TotalEvent("ad_" + AdName + "_Reward_FailedShow");
    IsPlayingAD = false;
    // Both fields are emptied before the call, so the failure callback may request another
    // rewarded advertisement without its new callbacks being lost.
    auto failed = std::move(rewardFailedCallBack);
    rewardFailedCallBack = nullptr;
    rewardDoneCallBack = nullptr;
    if (failed) failed();
}

void AdManager::SetRewardAdCount(int value) {
    m_rewardAdCount = value;
    LocalSave::SetInt(REWARD_AD_COUNT, value);
    CheckMilestone("Reward", value);
}

void AdManager::SetInterstitialAdCount(int value) {
    m_intertitialAdCount = value;
    LocalSave::SetInt(INTERSTITIAL_AD_COUNT, value);
    CheckMilestone("Interstitial", value);
}

void AdManager::CheckMilestone(std::string_view kind, int value) {
    // Only an exact match counts: with 5 and 10 in the list, a count of 5 reports
    // "ad_Reward_Count_5" and 6 reports nothing.
    if (std::find(adCountList.begin(), adCountList.end(), value) == adCountList.end()) return;
    const std::string event = "ad_" + std::string(kind) + "_Count_" + std::to_string(value);
    AnalyticsSink::Write("attribution", event, event, nlohmann::json::array());
    AnalyticsSink::Write("secondary", event, event, nlohmann::json::array());
}
