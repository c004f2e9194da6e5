#pragma once
// The arena: its character shows the chosen opponent.

#include "core/Send.h"
#include "world/BaseSceneView.h"

class BattleSceneView : public BaseSceneView {
  public:
    using BaseSceneView::BaseSceneView;

    void SetData(BaseSceneInfo& info) override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnBattleUnlock(ObjArray&) {}

  private:
    MsgConnections msgs_;
};
