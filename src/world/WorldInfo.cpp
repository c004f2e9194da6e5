/*
 * Holds one world's running state and passes changes on to its scenes, the save data and message
 * listeners. The constructor reads the saved character and builds the task manager and the scene
 * list; SetData must follow to fill both and add up the income. After that m_Update pays the
 * income, while the setters store a value first and then send the message, so listeners read the
 * new state.
 */
#include "world/WorldInfo.h"

#include <cmath>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "world/BattleSceneInfo.h"
#include "world/ExerciseSceneInfo.h"
#include "world/HomeSceneInfo.h"
#include "world/RankSceneInfo.h"
#include "world/WorldMgr.h"

WorldInfo::WorldInfo(int index) : WorldIndex(index) {
    // Must come first, since GetSaveKey builds on it: index 2 gives "World2PLAYER_INDEX".
    baseKey_ = "World" + std::to_string(index);
    refWorld = RefWorld::GetRef(0);
    CurPlayerName = LocalSave::GetString(GetSaveKey(PLAYER_NAME), "Role0");
    m_playerIndex = LocalSave::GetInt(GetSaveKey(PLAYER_INDEX), 1);
    taskMgr_ = std::make_unique<TaskMgr>(*this);
    InitSceneInfo();
}

// A scene's place in the list is its UpgradeType value, which GetSceneInfo relies on. A SceneCount
// of 6 is logged and cut to 4; without a world row the list stays empty.
void WorldInfo::InitSceneInfo() {
    sceneInfoList.clear();
    int count = refWorld ? refWorld->SceneCount : 0;
    if (count > MAX_SCENE_COUNT) {
        eng::Log::Error("World " + std::to_string(WorldIndex) + ": SceneCount " +
                        std::to_string(count) + " is more than the 4 scene kinds");
        count = MAX_SCENE_COUNT;
    }
    for (int i = 0; i < count; ++i) {
        switch (static_cast<UpgradeType>(i)) {
            case UpgradeType::Home:
                sceneInfoList.push_back(std::make_unique<HomeSceneInfo>());
                break;
            case UpgradeType::Exercise:
                sceneInfoList.push_back(std::make_unique<ExerciseSceneInfo>());
                break;
            case UpgradeType::Rank:
                sceneInfoList.push_back(std::make_unique<RankSceneInfo>());
                break;
            default:
                sceneInfoList.push_back(std::make_unique<BattleSceneInfo>());
                break;
        }
    }
}

// Tasks are set up first, because the income sum at the end reads them.
void WorldInfo::SetData() {
    taskMgr_->SetData();
    for (auto& scene : sceneInfoList) scene->SetData(*this);
    InitPersecondIncome();
}

// Adds onto PerSecondIncome instead of starting from zero, so it counts on running once per
// WorldInfo.
void WorldInfo::InitPersecondIncome() {
    for (const TaskInfo* task : taskMgr_->AllTasks()) PerSecondIncome += task->GetIncome();
}

void WorldInfo::m_Update() {
    // One payment per second, also when one frame stands for several.
    for (int n = incomeTimer.Tick(); n > 0; --n) {
        // Doubling applies to the payment only: an income of 50 pays 100 while PerSecondIncome
        // stays 50.
        const double f = WorldMgr::Instance().DoubleIncomeOpen() ? 2.0 : 1.0;
        CurrencyMgr::Instance().AddCoin(f * PerSecondIncome);
    }
}

// The sum is tested as well as the change, because two finite doubles near 1.7e308 can add up to
// infinity. A refused change sends no message.
void WorldInfo::AddPersecondIncomeIncome(double addValue) {
    // NaN or infinity here would reach the gold on the next frame.
    if (!std::isfinite(addValue) || !std::isfinite(PerSecondIncome + addValue)) {
        eng::Log::Error("WorldInfo: income change " + std::to_string(addValue) +
                        " is no finite number; income kept at " + std::to_string(PerSecondIncome));
        return;
    }
    PerSecondIncome += addValue;
    Send::SendMsg(SendType::RefreshIncomeText);
}

void WorldInfo::SetPlayerIndex(int index) {
    m_playerIndex = index;
    LocalSave::SetInt(GetSaveKey(PLAYER_INDEX), index);
    Send::SendMsg(SendType::SetPlayer);
}

void WorldInfo::SetPlayerName(const std::string& name) {
    CurPlayerName = name;
    LocalSave::SetString(GetSaveKey(PLAYER_NAME), name);
    Send::SendMsg(SendType::SetPlayer);
}

// Selecting the scene already in view does nothing. Otherwise an open prompt is closed before the
// new scene is looked at, so it can't stay up for the old one. A locked scene gets its own prompt
// and returns before the rank or exercise setup runs.
void WorldInfo::SetCurInSceneIndex(int index) {
    if (index == CurInSceneIndex) return;
    CurInSceneIndex = index;
    Send::SendMsg(SendType::ResetSceneCenter);
    Send::SendMsg(SendType::SelectSceneChange);
    ISceneUnlockPrompt* prompt = WorldMgr::Instance().UnlockPrompt();
    if (prompt && prompt->IsOpen()) prompt->Close();
    BaseSceneInfo* scene = GetSceneInfo(index);
    if (!scene) return;
    if (!scene->IsUnlock()) {
        if (prompt) prompt->Open(*scene);
        return;
    }
    if (auto* rank = dynamic_cast<RankSceneInfo*>(scene)) rank->InitAction();
    if (auto* exercise = dynamic_cast<ExerciseSceneInfo*>(scene)) exercise->InitItems();
}

void WorldInfo::SetCurSelectIndex(int tab) {
    if (tab == CurSelectIndex) return;
    CurSelectIndex = tab;
    Send::SendMsg(SendType::SelectUpgradeViewChange, ObjArray{tab});
    // This tab has no scene of its own, so the scene in view stays; if that one is locked, the
    // default scene is requested.
    if (tab == static_cast<int>(UpgradeType::Supplementary)) {
        const BaseSceneInfo* inView = GetSceneInfo(CurInSceneIndex);
        if (inView && !inView->IsUnlock()) Send::SendMsg(SendType::ToDefaultScene);
    }
}

int WorldInfo::GetCurSceneLevel() const {
    const BaseSceneInfo* scene = GetSceneInfo(CurInSceneIndex);
    return scene ? scene->SceneLevel() : 0;
}

// Gives null outside the list. Supplementary is 4 and the list holds at most four scenes, so it
// ends here too.
BaseSceneInfo* WorldInfo::GetSceneInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(sceneInfoList.size())) return nullptr;
    return sceneInfoList[index].get();
}

// Null when SceneCount is below 4, since the battle scene comes last.
BattleSceneInfo* WorldInfo::GetBattleInfo() const {
    for (const auto& scene : sceneInfoList)
        if (auto* battle = dynamic_cast<BattleSceneInfo*>(scene.get())) return battle;
    return nullptr;
}

// Does nothing in a world without an exercise scene: the cast of a null pointer is null.
void WorldInfo::SetActionName(const std::string& name) {
    if (auto* exercise = dynamic_cast<ExerciseSceneInfo*>(GetSceneInfo(UpgradeType::Exercise)))
        exercise->SetActionName(name);
}

void WorldInfo::SetActionScene(UpgradeType type, int level) {
    if (BaseSceneInfo* scene = GetSceneInfo(type)) scene->SetScene(level);
}

void WorldInfo::RefreshSceneLevel(UpgradeType type) {
    if (BaseSceneInfo* scene = GetSceneInfo(type)) scene->RefreshSceneLevel();
}
