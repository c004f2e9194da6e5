/*
 * Holds the rank stage's action name and stand index, saves both, and pushes them to the view when
 * there is one. SetData loads the values, and InitAction, called by RankSceneView::SetData,
 * applies them to the new view. Later changes go through the two setters, which also work with no
 * view attached.
 */
#include "world/RankSceneInfo.h"

#include "core/LocalSave.h"
#include "world/WorldMgr.h"

void RankSceneInfo::SetData(WorldInfo& world) {
    BaseSceneInfo::SetData(world);
    actionName_ = LocalSave::GetString(GetSaveKey(ACTION_INDEX), "idle");
    posID_ = LocalSave::GetInt(GetSaveKey(POS_INDEX), 0);
}

void RankSceneInfo::SetActionName(const std::string& name) {
    // An unchanged name is neither shown nor saved again; InitAction skips this test because a
    // fresh view needs the loaded name too.
    if (name == actionName_) return;
    actionName_ = name;
    if (baseSceneView) {
        baseSceneView->SetCharacterAnim(name);
        baseSceneView->ShowTool(name);
    }
    LocalSave::SetString(GetSaveKey(ACTION_INDEX), name);
}

void RankSceneInfo::SerCharacterPos(int index) {
    posID_ = index;
    // Saved before the move, so the index is kept even when MoveCharacter finds no view or stand.
    LocalSave::SetInt(GetSaveKey(POS_INDEX), index);
    MoveCharacter();
}

void RankSceneInfo::InitAction() {
    if (baseSceneView) {
        baseSceneView->SetCharacterAnim(actionName_);
        baseSceneView->ShowTool(actionName_);
    }
    MoveCharacter();
}

void RankSceneInfo::MoveCharacter() {
    if (!baseSceneView) return;
    IWorldView* worldView = WorldMgr::Instance().CurWorldView();
    ISceneView* rankView = worldView ? worldView->GetSceneView(UpgradeType::Rank) : nullptr;
    if (!rankView) return;
    if (eng::Node* stand = rankView->GetCharacterPos(posID_)) baseSceneView->SetCharacterPos(stand);
}

void RankSceneInfo::PlayUpgradeFx() {
    PlayerUpgradeFx();
}
