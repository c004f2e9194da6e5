#pragma once
// A dimming mask node lent to a window: placed directly behind it while in use.

#include "engine/core/Object.h"
#include "engine/scene/Node.h"
#include "window_framework/WindowType.h"

class MaskItemView {
  public:
    explicit MaskItemView(eng::Node* itemGO);

    eng::Node* ItemGO() const { return itemGO_.Get(); }
    UIMaskState State() const { return state_; }

    void SetData(eng::Node* winTR);
    void ClearData();

  private:
    eng::Handle<eng::Node> itemGO_;
    UIMaskState state_ = UIMaskState::None;
};
