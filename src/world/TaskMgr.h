#pragma once
// One world's tasks: built from the task table, sorted into one list per
// scene, with the shared purchase step and the selected task of the
// exercise, rank and battle scenes.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/TaskInfo.h"
#include "world/UpgradeType.h"

class WorldInfo;

class TaskMgr {
  public:
    static constexpr std::string_view CUR_EXERCISE_TASK = "CurExercistTask";
    static constexpr std::string_view CUR_RANK_TASK = "CurRankTask";
    static constexpr std::string_view CUR_BATTLE_TASK = "CurBattleTask";

    explicit TaskMgr(WorldInfo& world);
    TaskMgr(const TaskMgr&) = delete;
    TaskMgr& operator=(const TaskMgr&) = delete;

    // Indices, prices, states and the extra list.
    void SetData();

    // The scene's list; Supplementary is the extra list; null for anything else.
    const std::vector<TaskInfo*>* GetTaskList(UpgradeType type) const;
    TaskInfo* GetTask(int taskId) const;
    // The first task of the scene's list, or the last of the owned run it starts.
    TaskInfo* GetLastUnlockTask(UpgradeType type) const;
    TaskInfo* GetFrontTask(const TaskInfo* task) const;
    void RefreshAfterThreeTask(const TaskInfo* task);
    // Re-evaluates the locked tasks whose preconditions name `task`.
    void RefreshDependents(const TaskInfo* task);
    void AddExtraTask(TaskInfo* task);

    int GetCurUpgradeCount() const { return upgradeCountArray[upgradeCountIndex]; }
    // x1 -> x10 -> x100 -> x1.
    void AddUpgradeCount() { upgradeCountIndex = (upgradeCountIndex + 1) % 3; }

    void SetExerciseTask(TaskInfo* task);
    void SetRankTask(TaskInfo* task);
    void SetBattleTask(TaskInfo* task);
    TaskInfo* CurExerciseTask() const { return curExerciseTask; }
    TaskInfo* CurRankTask() const { return curRankTask; }
    TaskInfo* CurBattleTask() const { return curBattleTask; }

    const std::vector<TaskInfo*>& AllTasks() const { return allTaskList; }
    WorldInfo& GetWorldInfo() const { return *worldInfo_; }
    std::string GetSaveKey(std::string_view key) const;
    const std::string& GetBaseSaveKey() const { return baseKey_; }

  private:
    void InitTask();
    void InitExtraTask();
    std::vector<TaskInfo*>* ListOf(const TaskInfo* task);

    WorldInfo* worldInfo_;
    std::string baseKey_;
    std::vector<std::unique_ptr<TaskInfo>> tasks_;
    std::vector<TaskInfo*> allTaskList;
    std::vector<TaskInfo*> homeTaskList;
    std::vector<TaskInfo*> exerciseTaskList;
    std::vector<TaskInfo*> rankTaskList;
    std::vector<TaskInfo*> battleTaskList;
    std::vector<TaskInfo*> extraTaskList;
    int upgradeCountIndex = 0;
    std::array<int, 3> upgradeCountArray{1, 10, 100};
    TaskInfo* curExerciseTask = nullptr;
    TaskInfo* curRankTask = nullptr;
    TaskInfo* curBattleTask = nullptr;
};
