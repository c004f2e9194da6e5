#pragma once
// The HUD's left panel: the boost timers ("AdTime"), the tip buttons ("Tip")
// and the button of the prize wheel ("Spin"), which keeps the screen's edge
// under the timers and steps aside while a tip is out.

#include <memory>

#include "engine/scene/Node.h"
#include "engine/ui/Widgets.h"
#include "game_windows/TimePanelProxy.h"
#include "game_windows/TipPanelProxy.h"

class TopPanelProxy {
  public:
    static constexpr const char* TIP_PATH = "Tip";
    static constexpr const char* TIME_PATH = "AdTime";
    static constexpr const char* SPIN_PATH = "Spin";
    // How far the wheel's button moves right to leave the edge to the tips.
    static constexpr float SPIN_ASIDE_X = 142.0f;

    explicit TopPanelProxy(eng::Node* itemGO);

    eng::Handle<eng::Node> ItemGO;
    eng::Handle<eng::Node> Trans;
    std::unique_ptr<TipPanelProxy> tipPanelProxy;
    std::unique_ptr<TimePanelProxy> timePanelProxy;
    eng::Handle<eng::Button> btnSpin;
    bool spinAside = false;

    void OnOpen();
    void OnClose();
    void Update();
    void ShowBtn(bool isShow);
    // Opens the prize wheel.
    void OnBtnSpinClick();
};
