#pragma once
// "Do you like Cowbell Gym?": Yes opens the store's rating page, No just closes.

#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"

class RateWindow : public BaseWindowWrapper<RateWindow> {
    ENG_COMPONENT(RateWindow)

    RateWindow() = default;
    RateWindow(const RateWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* YES_PATH = "BtnYes";
    static constexpr const char* NO_PATH = "BtnNo";

    eng::Handle<eng::Button> btnYes;
    eng::Handle<eng::Button> btnNo;

    void OnYesClick();
    void OnNoClick();

  protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};
