#pragma once
// The HUD's left panel: the boost timers ("AdTime"), the tip buttons ("Tip")
// and the button of the prize wheel ("Spin").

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

    explicit TopPanelProxy(eng::Node* itemGO);

    eng::Handle<eng::Node> ItemGO;
    eng::Handle<eng::Node> Trans;
    std::unique_ptr<TipPanelProxy> tipPanelProxy;
    std::unique_ptr<TimePanelProxy> timePanelProxy;
    eng::Handle<eng::Button> btnSpin;

    void OnOpen();
    void OnClose();
    void Update();
    void ShowBtn(bool isShow);
    // Opens the prize wheel.
    void OnBtnSpinClick();
};
