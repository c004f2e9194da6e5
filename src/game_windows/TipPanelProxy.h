#pragma once
// The tip gift buttons of the HUD's left panel ("Tip"). The gifts come with
// their own issue; until then the panel only holds its node.

#include "engine/scene/Node.h"

class TipPanelProxy {
  public:
    explicit TipPanelProxy(eng::Node* itemGO) : ItemGO(itemGO) {}

    eng::Handle<eng::Node> ItemGO;

    void SetData() {}
    void ClearData() {}
};
