/*
 * Shows the arena node whose name equals the current battle's PlayerName and hides the other nodes
 * of showCowList when ShowCow is broadcast. The links are resolved at load and remapped on
 * cloning, so a copy switches its own nodes.
 */
#include "presentation/CowShowProxy.h"

#include "world/BattleSceneInfo.h"
#include "world/WorldInfo.h"
#include "world/WorldMgr.h"

bool CowShowProxy::ResolvePrefabLinks(eng::Node&, std::string& error) {
    return ResolveLinks(*node(), showCowList, error) && ResolveLinks(*node(), dollList, error);
}

void CowShowProxy::OnCloned(const CloneMap& map) {
    RemapLinks(showCowList, map);
    RemapLinks(dollList, map);
}

void CowShowProxy::Start() {
    showCow_ =
        MsgConnection(SendType::ShowCow, BroadcastCallBack::Bind<&CowShowProxy::OnShowCow>(this));
}

void CowShowProxy::OnShowCow(ObjArray&) {
    const WorldInfo* world = WorldMgr::Instance().GetCurWorldInfo();
    const BattleSceneInfo* battle = world ? world->GetBattleInfo() : nullptr;
    // With no current world, or no battle in it, the nodes keep the visibility they had.
    if (!battle) return;
    for (const NodeLink& l : showCowList)
        if (eng::Node* n = l.Get()) n->SetActive(n->name() == battle->PlayerName());
}
