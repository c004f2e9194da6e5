/*
 * Static front for the ad manager: each call is forwarded to the AdManager instance and no state
 * is held here.
 */
#include "ads_analytics/MyAdManager.h"

#include "ads_analytics/AdManager.h"

bool MyAdManager::IsRewardADReady() {
    return AdManager::Instance().IsRewardADReady();
}

void MyAdManager::ShowRewardAD(AdType adType, std::function<void()> doneCallBack,
                               std::function<void()> failedCallBack) {
    // The ad type is passed on as its name, and both callbacks are moved, handing them over to the
    // manager.
    AdManager::Instance().ShowRewardAD(AdTypeName(adType), std::move(doneCallBack),
                                       std::move(failedCallBack));
}

void MyAdManager::ShowInterstitialAD() {
    AdManager::Instance().ShowInterstitialAD();
}

void MyAdManager::ShowBannerAD() {
    AdManager::Instance().ShowBannerAD();
}

void MyAdManager::HideBannerAD() {
    AdManager::Instance().HideBannerAD();
}
