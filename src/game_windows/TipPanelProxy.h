#pragma once
// The tip buttons of the HUD's left panel ("Tip"): one button per tip out,
// newest at the bottom, the panel as tall as the buttons it shows. Buttons
// are copies of the hidden template "tip", kept for reuse.

#include <memory>
#include <vector>

#include "core/BroadcastCallBack.h"
#include "core/Send.h"
#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game_windows/TipBtnView.h"

class TipPanelProxy {
  public:
    static constexpr const char* TEMPLATE_PATH = "tip";

    explicit TipPanelProxy(eng::Node* itemGO);

    eng::Handle<eng::Node> ItemGO;
    eng::Handle<eng::RectTransform> rectTr;
    eng::Handle<eng::GridLayoutGroup> gridLayout;
    eng::Handle<eng::Node> tipTemplate;
    std::vector<std::unique_ptr<TipBtnView>> viewList;
    int activeCount = -1;

    void SetData();
    void ClearData();
    // [0] TipInfo*.
    void ShowTip(ObjArray& objs);
    // A free button, or a new copy of the template.
    TipBtnView* GetTipView();
    void RefreshHeight();

  private:
    MsgConnections msgs_;
};
