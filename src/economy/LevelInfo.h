#pragma once
// A level's scene object and whether it was cleared. Kept for the level
// loader's record; nothing creates one yet.

#include "engine/core/Object.h"
#include "engine/scene/Node.h"

class LevelInfo {
  public:
    // Moves `item` under `parent`.
    LevelInfo(eng::Node* item, eng::Node* parent);

    eng::Node* ItemGO() const { return itemGO_.Get(); }
    bool IsSucceed = false;
    void SetSucceed(bool succeed) { IsSucceed = succeed; }

  private:
    eng::Handle<eng::Node> itemGO_;
};
