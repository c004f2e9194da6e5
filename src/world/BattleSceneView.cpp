#include "world/BattleSceneView.h"

#include "core/Send.h"
#include "world/BattleSceneInfo.h"

BattleSceneView::~BattleSceneView() {
    ClearMsg();
}

void BattleSceneView::SetData(BaseSceneInfo& info) {
    BaseSceneView::SetData(info);
    if (auto* battle = dynamic_cast<BattleSceneInfo*>(&info)) battle->InitPlayer();
}

void BattleSceneView::InitMsg() {
    if (registered_) return;
    Send::RegisterMsg(SendType::BattleUnlock,
                      BroadcastCallBack::Bind<&BattleSceneView::OnBattleUnlock>(this));
    registered_ = true;
}

void BattleSceneView::ClearMsg() {
    if (!registered_ || !Send::HasInstance()) return;
    Send::UnregisterMsg(SendType::BattleUnlock,
                        BroadcastCallBack::Bind<&BattleSceneView::OnBattleUnlock>(this));
    registered_ = false;
}
