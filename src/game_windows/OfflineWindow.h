#pragma once
// The welcome-back offer: a tenth of the income for every second away (at
// most half an hour), doubled by watching a rewarded ad.

#include <cstdint>

#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"

class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
    ENG_COMPONENT(OfflineWindow)

    OfflineWindow() : diamondCost(50) {}
    OfflineWindow(const OfflineWindow& o) : BaseWindowWrapper(o), diamondCost(50) {}

    eng::Handle<eng::Button> btnClose;
    eng::Handle<eng::Text> txtCount;
    eng::Handle<eng::Button> btnAD;
    int diamondCost;
    double reward = 0.0;

    // Prices the absence and opens the window; with no income it stays shut.
    void OpenWindow(std::int64_t offlineTime);
    void OnCloseClick();
    void OnADClick();
    void SuccessAD();
    void Collect(int mul);

    // What the offline manager calls on a return worth an offer.
    static void Offer(std::int64_t offlineTime);

  protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    // Pays once per opening, whichever button comes first.
    bool collected_ = true;
};

// Makes the window loadable from its asset.
void RegisterOfflineWindow();
