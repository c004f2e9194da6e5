/*
 * Restores the arena's opponent and place from the store and saves each change at once. The base
 * SetData has to run first, because it builds the key prefix used by the reads after it.
 */
#include "world/BattleSceneInfo.h"

#include "core/LocalSave.h"
#include "core/Send.h"

void BattleSceneInfo::SetData(WorldInfo& world) {
    BaseSceneInfo::SetData(world);
    playerName_ = LocalSave::GetString(GetSaveKey(PLAYER_INDEX), "default");
    cowName_ = LocalSave::GetString(GetSaveKey(COW_NAME), "default");
    placeName_ = LocalSave::GetString(GetSaveKey(PLACE_NAME), "Rail");
}

void BattleSceneInfo::SetPlayerName(const std::string& name) {
    if (name == playerName_) return;
    playerName_ = name;
    // Both names move together, so the early return needs to compare only playerName_.
    cowName_ = name;
    if (baseSceneView) baseSceneView->SetPlayer(name);
    LocalSave::SetString(GetSaveKey(PLAYER_INDEX), name);
    LocalSave::SetString(GetSaveKey(COW_NAME), name);
    Send::SendMsg(SendType::ShowCow);
}

void BattleSceneInfo::SetPlaceName(const std::string& name) {
    placeName_ = name;
    LocalSave::SetString(GetSaveKey(PLACE_NAME), name);
}

// Pushes the loaded opponent to the view; BattleSceneView calls it once it has attached itself.
void BattleSceneInfo::InitPlayer() {
    if (baseSceneView) baseSceneView->SetPlayer(playerName_);
}
