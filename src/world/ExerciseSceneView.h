#pragma once
// The training hall. It stays shown whatever scene is in view (the asset
// decides), and its character wears the bought equipment.

#include "core/Send.h"
#include "world/BaseSceneView.h"

class ExerciseSceneView : public BaseSceneView {
  public:
    using BaseSceneView::BaseSceneView;

    void SetData(BaseSceneInfo& info) override;
    void InitMsg() override;
    void ClearMsg() override;
    void Show(bool) override {}

    void InitScene() {}
    void RefreshWall() {}
    void RefreshGround() {}
    void ShowSceneItem() {}
    void HideSceneItem() {}
    void OnRefreshWall(ObjArray&) {}
    void OnRefreshGround(ObjArray&) {}
    void OnExerciseUnlock(ObjArray&) {}

  private:
    MsgConnections msgs_;
};
