#pragma once
// The chest's reward dialog: a random few seconds of income, or ten times as
// much after a rewarded advert. The plain claim button shows a moment after
// the dialog first opens, so the advert offer is read first.

#include "economy/TipInfo.h"
#include "engine/time/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/TipInfoWindow.h"

class TipGiftInfo;

class TipGiftWindow : public TipInfoWindow<TipGiftWindow> {
    ENG_COMPONENT(TipGiftWindow)

    static constexpr const char* TITLE_KEY = "RANDOM GIFT";
    static constexpr const char* ATLAS = "UI";
    static constexpr float OK_DELAY = 2.0f;
    static constexpr int FLY_COINS = 10;

    TipGiftWindow() = default;
    TipGiftWindow(const TipGiftWindow& o) : TipInfoWindow(o), adMul(o.adMul) {}

    TipGiftInfo* tipGiftInfo = nullptr;
    eng::Handle<eng::Image> imgRewardIcon;
    eng::Handle<eng::Image> imgCountIcon;
    eng::Handle<eng::Text> txtDesc;
    eng::Handle<eng::Text> txtRewardCount;
    int factoryID = 0;
    double reward = 0.0;
    float adMul = 10.0f;
    eng::Handle<eng::Button> btnAD;
    eng::Handle<eng::Image> imgAD;
    eng::Handle<eng::Text> txtAdMul;
    eng::Handle<eng::Text> txtADReward;
    eng::RoutineHandle coDelay;

    // Draws the reward and opens; a tip that is no gift opens nothing.
    void OpenWindow(TipInfo* info);
    void OnCloseClick() override;
    void OnOKClick() override;
    void Refresh() override;
    void OnADClick();
    void SuccessAD();
    // Pays reward x mul, once per opening, and closes.
    void CollectReward(float mul);

    bool paid() const { return paid_; }

  protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreClose() override;

  private:
    eng::Routine DelayOK();

    // The advert's reward arrives a moment after it closes, and buttons can be
    // tapped twice in a frame: one opening pays at most once.
    bool paid_ = true;
    int opening_ = 0;
};

// Makes both tip reward windows loadable from their assets.
void RegisterTipWindows();
