#pragma once
// The ranking stage: a single level object whose stands the character moves between.

#include <vector>

#include "world/BaseSceneView.h"

class RankSceneView : public BaseSceneView {
  public:
    explicit RankSceneView(eng::Node* sceneObject);

    void SetData(BaseSceneInfo& info) override;
    // Null for a stand the stage does not have.
    eng::Node* GetCharacterPos(int index) override;
    int CharacterPosCount() const { return static_cast<int>(characterPos.size()); }

  protected:
    int LevelChildIndex() const override { return 0; }

  private:
    std::vector<eng::Handle<eng::Node>> characterPos;
};
