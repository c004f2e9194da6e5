#pragma once
// The HUD's left panel: the boost timers ("AdTime") and the tip buttons
// ("Tip"); and the prize wheel's button, which sits under the income button on
// the right, where a growing tip column never reaches it.

#include <memory>

#include "engine/scene/Node.h"
#include "engine/ui/Widgets.h"
#include "game_windows/TimePanelProxy.h"
#include "game_windows/TipPanelProxy.h"

class TopPanelProxy {
  public:
    static constexpr const char* TIP_PATH = "Tip";
    static constexpr const char* TIME_PATH = "AdTime";

    TopPanelProxy(eng::Node* itemGO, eng::Node* spinGO);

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
