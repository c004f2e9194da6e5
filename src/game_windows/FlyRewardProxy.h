#pragma once
// The flying reward bubble of the HUD ("Root/FlyReward"). Its flight and
// offer come with the rewards; until then it stays hidden.

#include "engine/scene/Node.h"

class FlyRewardProxy {
  public:
    explicit FlyRewardProxy(eng::Node* itemGO) : ItemGO(itemGO) { Hide(); }

    eng::Handle<eng::Node> ItemGO;

    void OnOpen() { Hide(); }
    void OnClose() { Hide(); }
    void Update() {}
    void OnRewardClick() {}

  private:
    void Hide() {
        if (eng::Node* n = ItemGO.Get()) n->SetActive(false);
    }
};
