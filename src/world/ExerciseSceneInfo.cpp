/*
 * Restores the hall's equipment, action, decorations and opened flag, and saves every change as it
 * happens. Loading does not touch the view; InitItems pushes the state later, when the view
 * attaches. Setters ignore a value that is already current.
 */
#include "world/ExerciseSceneInfo.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "world/WorldInfo.h"

void ExerciseSceneInfo::SetData(WorldInfo& world) {
    BaseSceneInfo::SetData(world);
    playerName_ = LocalSave::GetString(GetSaveKey(PLAYER_INDEX), "Role0");
    actionName_ = LocalSave::GetString(GetSaveKey(ACTION_INDEX), "Idle");
    // Separate from the base UNLOCK flag, which is always set for this scene type; this one
    // chooses between Role0 and the character.
    unlockScene_ = LocalSave::GetBool(GetSaveKey(UNLOCK_SCENE), false);
    unlockItems_ = LocalSave::GetList<std::string>(GetSaveKey(UNLOCK_ITEMS));
    // The character re-reads its equipment.
    Send::SendMsg(SendType::SetPlayer);
}

void ExerciseSceneInfo::SetPlayerName(const std::string& name) {
    if (name == playerName_) return;
    playerName_ = name;
    LocalSave::SetString(GetSaveKey(PLAYER_INDEX), name);
    if (baseSceneView) baseSceneView->SetPlayer(name);
    // The world is told as well, so a change of equipment here reaches its player name.
    if (WorldInfo* world = GetWorldInfo()) world->SetPlayerName(name);
}

void ExerciseSceneInfo::SetActionName(const std::string& name) {
    if (name == actionName_) return;
    actionName_ = name;
    if (baseSceneView) baseSceneView->SetCharacterAnim(name);
    LocalSave::SetString(GetSaveKey(ACTION_INDEX), name);
}

void ExerciseSceneInfo::AddUnlockItems(const std::string& item) {
    unlockItems_.push_back(item);
    LocalSave::SetList(GetSaveKey(UNLOCK_ITEMS), unlockItems_);
    // The view replaces its shown set, so it needs the whole list, not just the new item.
    if (baseSceneView) baseSceneView->SetItems(unlockItems_);
}

void ExerciseSceneInfo::UnlockExerciseScene() {
    if (unlockScene_) return;
    unlockScene_ = true;
    LocalSave::SetBool(GetSaveKey(UNLOCK_SCENE), true);
    if (baseSceneView) baseSceneView->SetInitExercise(true);
}

void ExerciseSceneInfo::InitItems() {
    if (!baseSceneView) return;
    // Goes before SetCharacterAnim, because SetPlayer may start an action clip through StopMove;
    // in the other order that clip could replace the saved action.
    baseSceneView->SetPlayer(playerName_);
    baseSceneView->SetItems(unlockItems_);
    baseSceneView->SetCharacterAnim(actionName_);
    baseSceneView->SetInitExercise(unlockScene_);
}

void ExerciseSceneInfo::PlayUpgradeFx() {
    PlayerUpgradeFx();
}
