#pragma once
// One world's state: income per second, the scene in view, the selected
// upgrade tab, the character's body and equipment, its tasks and scenes.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/RefWorld.h"
#include "engine/time/PeriodicTimer.h"
#include "world/BaseSceneInfo.h"
#include "world/TaskMgr.h"
#include "world/UpgradeType.h"

class BattleSceneInfo;

class WorldInfo {
  public:
    static constexpr std::string_view PLAYER_INDEX = "PLAYER_INDEX";
    // The character's name lives under the base key itself.
    static constexpr std::string_view PLAYER_NAME = "";
    static constexpr int MAX_SCENE_COUNT = 4;

    explicit WorldInfo(int index);
    WorldInfo(const WorldInfo&) = delete;
    WorldInfo& operator=(const WorldInfo&) = delete;

    int WorldIndex = 0;
    RefWorld* refWorld = nullptr;
    double PerSecondIncome = 0.0;
    int CurInSceneIndex = 1;
    int CurSelectIndex = 1;
    std::string CurPlayerName = "Role0";

    int PlayerIndex() const { return m_playerIndex; }
    void SetPlayerIndex(int index);
    void SetPlayerName(const std::string& name);

    void SetData();
    void InitSceneInfo();
    void InitPersecondIncome();
    void ClearData() {}
    // The income tick.
    void m_Update();

    void AddPersecondIncomeIncome(double addValue);
    void SetCurInSceneIndex(int index);
    void SetCurSelectIndex(int tab);
    int GetCurSceneLevel() const;
    BaseSceneInfo* GetSceneInfo(int index) const;
    BaseSceneInfo* GetSceneInfo(UpgradeType type) const {
        return GetSceneInfo(static_cast<int>(type));
    }
    BattleSceneInfo* GetBattleInfo() const;
    int SceneCount() const { return static_cast<int>(sceneInfoList.size()); }
    void SetActionName(const std::string& name);
    void SetActionScene(UpgradeType type, int level);
    void RefreshSceneLevel(UpgradeType type);

    TaskMgr& GetTaskMgr() { return *taskMgr_; }
    const TaskMgr& GetTaskMgr() const { return *taskMgr_; }
    const std::string& GetSaveBaseKey() const { return baseKey_; }
    std::string GetSaveKey(std::string_view key) const { return baseKey_ + std::string(key); }

    // One payment per completed game second. Summed in double: float sums of
    // 1/60 s frames fall just short of a second after 60 frames and would pay
    // one frame late every second. What runs past the second is dropped.
    eng::PrecisePeriodicTimer incomeTimer{std::chrono::seconds(1), eng::TimeBase::Game,
                                          eng::Overrun::Drop};

  private:
    std::string baseKey_;
    int m_playerIndex = 1;
    std::unique_ptr<TaskMgr> taskMgr_;
    std::vector<std::unique_ptr<BaseSceneInfo>> sceneInfoList;
};
