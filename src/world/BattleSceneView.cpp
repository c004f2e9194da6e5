/*
 * The base SetData attaches this view to the model first, so InitPlayer has a view to push to.
 * InitMsg connects only while msgs_ is empty.
 */
#include "world/BattleSceneView.h"

#include "core/Send.h"
#include "world/BattleSceneInfo.h"

void BattleSceneView::SetData(BaseSceneInfo& info) {
    BaseSceneView::SetData(info);
    if (auto* battle = dynamic_cast<BattleSceneInfo*>(&info)) battle->InitPlayer();
}

void BattleSceneView::InitMsg() {
    if (!msgs_.Empty()) return;
    msgs_.Add<&BattleSceneView::OnBattleUnlock>(SendType::BattleUnlock, this);
}

void BattleSceneView::ClearMsg() {
    msgs_.Clear();
}
