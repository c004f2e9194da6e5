#pragma once
// The prize wheel: every watched rewarded ad buys one spin. The wheel turns
// three full turns plus the way to the drawn segment, stops with that segment
// under the pointer, and the prize bursts out as flying coins.

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game_windows/SpinView.h"
#include "window_framework/BaseWindowWrapper.h"

class SpinWindow : public BaseWindowWrapper<SpinWindow> {
    ENG_COMPONENT(SpinWindow)

    SpinWindow() = default;
    SpinWindow(const SpinWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* CLOSE_PATH = "Root/BG/btnClose";
    static constexpr const char* SPIN_PATH = "Root/BG/btnHire";
    static constexpr const char* TEXT_PATH = "Root/BG/txtRewardCount";
    static constexpr const char* WHEEL_PATH = "Root/BG/spinBg";
    // The amount won, shown under the wheel once it stops.
    static constexpr const char* PRIZE_PATH = "Root/BG/txtPrize";
    static constexpr float SPIN_TIME = 3.0f;
    static constexpr float FULL_TURNS = 1080.0f;
    static constexpr int COIN_ICONS = 20;

    // The running spin (hides the base's open-animation tween of the same
    // name); inactive while the wheel is idle.
    eng::Tween tweener;
    eng::Handle<eng::Button> btnSpin;
    eng::Handle<eng::Button> btnClose;
    eng::Handle<eng::Node> spinParent;
    std::vector<std::unique_ptr<SpinView>> viewList;
    eng::Handle<eng::Text> textSpin;
    eng::Handle<eng::Text> txtPrize;

    void OnCloseClick();
    void OnSpinClick();
    void SuccessAD();
    void StartSpin();
    void RefreshList();
    bool IsSpinning() const { return tweener.IsActive(); }

  protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    void Finish(int index);
};

// Makes the window loadable from its asset.
void RegisterSpinWindow();
