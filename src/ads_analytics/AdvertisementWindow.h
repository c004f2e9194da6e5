#pragma once
// The test ad network's full-screen overlay: what is showing, the seconds
// left and a close button (an interstitial's appears after its delay).
// Opened and closed by the network; the close button is the player's only
// way out.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"

class TestAdNetwork;

class AdvertisementWindow : public BaseWindowWrapper<AdvertisementWindow> {
    ENG_COMPONENT(AdvertisementWindow)

    AdvertisementWindow() = default;
    AdvertisementWindow(const AdvertisementWindow& o) : BaseWindowWrapper(o) {}

    eng::Handle<eng::Text> txtKind;
    eng::Handle<eng::Text> txtCountdown;
    eng::Handle<eng::Button> btnClose;

    void OnCloseClick();
    // Shows the overlay whenever `network` shows an advertisement.
    static void Attach(TestAdNetwork& network);

  protected:
    void InitCtrl() override;
    void OnPreOpen() override { Refresh(); }
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override { Refresh(); }

  private:
    void Refresh();
    static TestAdNetwork* Network();
};

// Makes the overlay loadable from its asset.
void RegisterAdComponents();
