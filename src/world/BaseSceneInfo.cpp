/*
 * Loads a scene's level and open flag from the store, then keeps memory, store, view and message
 * listeners in step when either changes. SetData comes first: it builds the base key that each
 * later save goes through. A view may be missing, in which case changes are still saved and
 * announced.
 */
#include "world/BaseSceneInfo.h"

#include "core/Format.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "world/TaskInfo.h"
#include "world/TaskMgr.h"
#include "world/TutorialStep.h"
#include "world/WorldInfo.h"

void BaseSceneInfo::SetData(WorldInfo& world) {
    worldInfo_ = &world;
    // Must precede every GetSaveKey call. With type name T and world key W the base is Scene_T_W,
    // and the level is stored under Scene_T_W_SceneLevel.
    baseKey_ = Format::Str("Scene_{0}_{1}", EnumName(upgradeType_), world.GetSaveBaseKey());
    sceneLevel_ = LocalSave::GetInt(GetSaveKey(SCENE_LEVEL), 0);
    // Home and the training hall are open from the start.
    if (upgradeType_ == UpgradeType::Home || upgradeType_ == UpgradeType::Exercise)
        LocalSave::SetBool(GetSaveKey(UNLOCK), true);
    isUnlock_ = LocalSave::GetBool(GetSaveKey(UNLOCK), false);
}

std::string BaseSceneInfo::GetSaveKey(std::string_view key) const {
    std::string k = baseKey_;
    k += '_';
    k += key;
    return k;
}

void BaseSceneInfo::Unlock() {
    isUnlock_ = true;
    LocalSave::SetBool(GetSaveKey(UNLOCK), true);
    Send::SendMsg(SendType::SceneUnlock, ObjArray{upgradeType_});
    if (upgradeType_ == UpgradeType::Rank && InTutorialStep(GuideType::RankUnlock))
        Send::SendMsg(SendType::CurGuideOver);
}

double BaseSceneInfo::GetUnlockCost() const {
    switch (upgradeType_) {
        case UpgradeType::Rank:
            return 100000.0;
        case UpgradeType::Battle:
            return 1e8;
        default:
            return 0.0;
    }
}

void BaseSceneInfo::SetScene(int sceneLevel) {
    if (sceneLevel == sceneLevel_) return;
    // Assigned before the view is told, because the view reads SceneLevel() back to pick its level
    // object.
    sceneLevel_ = sceneLevel;
    Send::SendMsg(SendType::SelectSceneChange);
    if (baseSceneView) baseSceneView->SetScene();
    LocalSave::SetInt(GetSaveKey(SCENE_LEVEL), sceneLevel_);
}

void BaseSceneInfo::RefreshSceneLevel() {
    if (!worldInfo_) return;
    // With no owned task in the leading run the pointer is null and the current level stays.
    if (TaskInfo* last = worldInfo_->GetTaskMgr().GetLastUnlockTask(upgradeType_))
        SetScene(last->refTask->SceneLevel);
}

void BaseSceneInfo::PlayerUpgradeFx() {
    if (baseSceneView) baseSceneView->PlayUpgradeFx();
}
