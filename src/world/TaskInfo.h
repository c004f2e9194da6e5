#pragma once
// One task of one world: its bought levels and extra levels, its prices and
// income, its lock state and preconditions, and what buying or selecting it
// does to the scenes.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/RefTask.h"
#include "world/TaskState.h"
#include "world/TaskType.h"
#include "world/UpgradeType.h"

class WorldInfo;

class TaskInfo {
  public:
    static constexpr std::string_view LEVEL = "Level";
    static constexpr std::string_view EXTRA_LEVEL = "ExtraLevel";
    static constexpr int EXTRA_LEVEL_MAX = 5;
    static constexpr float EXTRA_INCOME_MUL = 0.05f;

    explicit TaskInfo(RefTask* ref) : refTask(ref) {}
    TaskInfo(const TaskInfo&) = delete;
    TaskInfo& operator=(const TaskInfo&) = delete;

    RefTask* refTask;
    int UpgradeIndex = 0;
    TaskState State = TaskState::None;
    int Level = 0;
    int ExtraLevel = 0;

    // Loads levels and prices.
    void SetData(WorldInfo& world, int upgradeIndex);
    void SetBaseData();
    void Refresh();

    // Price of what one click buys now (GetUpgradeUpCount levels).
    double GetCost() const;
    // Levels one click buys: the step, capped by the level cap, by what the
    // gold pays (at most 1000) and at least one.
    int GetUpgradeUpCount() const;
    // Real number of levels, starting at price `a` and rising by `d` per
    // level, whose summed price is `s`.
    static double GetCurMoneyMaxUpgradeCount(double d, double a1, double s);

    double GetUnlockCost() const { return baseCost; }
    double GetOnceCost() const { return cost; }
    double GetIncome() const { return income; }
    double GetExtraCost() const { return extraCost; }
    double GetExtraUnlockCost() const { return baseCost + costMul * extraCostBaseMul; }
    double GetCostMul() const { return costMul; }
    double GetIncomeMul() const { return incomeMul; }

    bool IsMax() const { return Level >= refTask->MaxLevel; }
    bool ExtraIsMax() const { return ExtraLevel >= EXTRA_LEVEL_MAX; }
    bool IsUnlock() const { return State == TaskState::Unlock; }
    float GetExtraIncomeMul() const { return ExtraLevel * EXTRA_INCOME_MUL; }
    float GetExtraProgress() const { return ExtraLevel / static_cast<float>(EXTRA_LEVEL_MAX); }

    void Upgrade(int addLevel);
    void UpgradeExtra();
    void UnlockEvent();
    // Makes this the selected task of its scene and shows it there.
    void SetExerciseTask();
    void SwitchState(TaskState state);
    void RefreshState();
    void InitCondition();
    bool ConditionIsAllComplete() const;
    bool ConditionIsComplete(int index) const;
    const std::vector<TaskInfo*>& Conditions() const { return conditionList; }
    // Required level of a precondition task (0 when it is none).
    int ConditionLevel(const TaskInfo* task) const;

    UpgradeType GetUpgradeType() const { return ::GetUpgradeType(refTask->TaskType); }
    WorldInfo* GetWorldInfo() const { return worldInfo_; }
    std::string GetSaveKey(std::string_view key) const;
    const std::string& GetBaseSaveKey() const { return baseKey_; }

  private:
    WorldInfo* worldInfo_ = nullptr;
    double cost = 0.0;
    double income = 0.0;
    double extraCost = 0.0;
    double baseCost = 0.0;
    double costMul = 0.0;
    double incomeMul = 0.0;
    float extraMul = 50.0f;
    double extraCostBaseMul = 100.0;
    std::vector<TaskInfo*> conditionList;
    std::map<const TaskInfo*, int> conditionDic;
    std::string baseKey_;
    std::string levelKey_;
    std::string extraLevelKey_;
};
