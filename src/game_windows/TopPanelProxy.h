#pragma once
// The HUD's left panel: the boost timers ("AdTime") and the tip buttons ("Tip").

#include <memory>

#include "engine/scene/Node.h"
#include "game_windows/TimePanelProxy.h"
#include "game_windows/TipPanelProxy.h"

class TopPanelProxy {
  public:
    static constexpr const char* TIP_PATH = "Tip";
    static constexpr const char* TIME_PATH = "AdTime";

    explicit TopPanelProxy(eng::Node* itemGO);

    eng::Handle<eng::Node> ItemGO;
    eng::Handle<eng::Node> Trans;
    std::unique_ptr<TipPanelProxy> tipPanelProxy;
    std::unique_ptr<TimePanelProxy> timePanelProxy;

    void OnOpen();
    void OnClose();
    void Update();
    void ShowBtn(bool isShow);
};
