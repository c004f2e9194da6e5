/*
 * Builds the tasks of one world from the task table, sorts them into a list per scene, and
 * remembers which task each scene has selected. The constructor creates the tasks and restores the
 * selections; SetData then loads levels, conditions and lock states in that order. After a
 * purchase, TaskInfo calls back here to refresh the tasks whose state may have changed. The
 * manager owns the tasks, and the lists hold plain pointers to them, valid as long as tasks_ keeps
 * its entries.
 */
#include "world/TaskMgr.h"

#include <algorithm>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "world/WorldInfo.h"

TaskMgr::TaskMgr(WorldInfo& world) : worldInfo_(&world) {
    baseKey_ = "TaskMgr_" + world.GetSaveBaseKey();
    // Must precede the lookups below, which search the list it fills. A selection that was not
    // saved reads as id 0 and gives null when no task has that id.
    InitTask();
    curExerciseTask = GetTask(LocalSave::GetInt(GetSaveKey(CUR_EXERCISE_TASK), 0));
    curRankTask = GetTask(LocalSave::GetInt(GetSaveKey(CUR_RANK_TASK), 0));
    curBattleTask = GetTask(LocalSave::GetInt(GetSaveKey(CUR_BATTLE_TASK), 0));
}

std::string TaskMgr::GetSaveKey(std::string_view key) const {
    std::string k = baseKey_;
    k += '_';
    k += key;
    return k;
}

void TaskMgr::InitTask() {
    allTaskList.clear();
    tasks_.clear();
    for (auto& [id, row] : RefTask::cacheMap) {
        tasks_.push_back(std::make_unique<TaskInfo>(row.get()));
        TaskInfo* task = tasks_.back().get();
        allTaskList.push_back(task);
        switch (task->GetUpgradeType()) {
            case UpgradeType::Home:
                homeTaskList.push_back(task);
                break;
            case UpgradeType::Exercise:
                exerciseTaskList.push_back(task);
                break;
            case UpgradeType::Rank:
                rankTaskList.push_back(task);
                break;
            case UpgradeType::Battle:
                battleTaskList.push_back(task);
                break;
            case UpgradeType::Supplementary:
                // No scene shows it, so nothing leads to it in a chain.
                eng::Log::Error("Task " + std::to_string(id) +
                                ": type Supplementary has no scene list; it is always buyable");
                break;
        }
    }
}

// TaskInfo reaches this manager through the world, so the world must already hold it when this is
// called.
void TaskMgr::SetData() {
    int index = 0;
    UpgradeType previous = UpgradeType::Supplementary;
    for (TaskInfo* task : allTaskList) {
        // The place restarts at each change of scene type, so a scene's rows have to stand
        // together: Home, Home, Exercise gives 0, 1, 0. Prices are derived from this place.
        if (task->GetUpgradeType() == previous) {
            ++index;
        } else {
            previous = task->GetUpgradeType();
            index = 0;
        }
        task->SetData(*worldInfo_, index);
    }
    // Separate passes, because a state depends on the levels of other tasks, which may come later
    // in the list, and on the state of the task in front, which has to be settled first.
    for (TaskInfo* task : allTaskList) task->InitCondition();
    for (TaskInfo* task : allTaskList) task->RefreshState();
    InitExtraTask();
}

void TaskMgr::InitExtraTask() {
    extraTaskList.clear();
    for (TaskInfo* task : allTaskList)
        if (task->GetUpgradeType() != UpgradeType::Home && task->State == TaskState::Unlock)
            extraTaskList.push_back(task);
}

const std::vector<TaskInfo*>* TaskMgr::GetTaskList(UpgradeType type) const {
    switch (type) {
        case UpgradeType::Home:
            return &homeTaskList;
        case UpgradeType::Exercise:
            return &exerciseTaskList;
        case UpgradeType::Rank:
            return &rankTaskList;
        case UpgradeType::Battle:
            return &battleTaskList;
        case UpgradeType::Supplementary:
            // Holds the unlocked tasks of the other scenes, not a list filled by type from the
            // table.
            return &extraTaskList;
    }
    return nullptr;
}

std::vector<TaskInfo*>* TaskMgr::ListOf(const TaskInfo* task) {
    // Dropping const is allowed here because the lists are members of this non-const object.
    return const_cast<std::vector<TaskInfo*>*>(GetTaskList(task->GetUpgradeType()));
}

TaskInfo* TaskMgr::GetTask(int taskId) const {
    for (TaskInfo* task : allTaskList)
        if (task->refTask->TaskId == taskId) return task;
    return nullptr;
}

TaskInfo* TaskMgr::GetLastUnlockTask(UpgradeType type) const {
    const std::vector<TaskInfo*>* list = GetTaskList(type);
    if (!list || list->empty()) {
        eng::Log::Error("TaskMgr: scene " + EnumName(type) + " has no tasks");
        return nullptr;
    }
    // Starts from the first task whatever its state, so a scene with nothing bought still gives a
    // task. With two unlocked tasks before a locked one the result is the second.
    TaskInfo* last = list->front();
    for (size_t i = 1; i < list->size() && (*list)[i]->State == TaskState::Unlock; ++i)
        last = (*list)[i];
    return last;
}

// Null means first in its list or not listed at all; RefreshState takes both as ready to buy.
TaskInfo* TaskMgr::GetFrontTask(const TaskInfo* task) const {
    const std::vector<TaskInfo*>* list = GetTaskList(task->GetUpgradeType());
    if (!list) return nullptr;
    auto it = std::find(list->begin(), list->end(), task);
    return it == list->end() || it == list->begin() ? nullptr : *(it - 1);
}

void TaskMgr::RefreshAfterThreeTask(const TaskInfo* task) {
    std::vector<TaskInfo*>* list = ListOf(task);
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), task);
    if (it == list->end()) return;
    // Three is as far as one purchase reaches: the next tasks may become Lock_CanUnlock,
    // Lock_Show1 and Lock_Show2, while a fourth stays Lock_CantShow. They go in list order, as
    // each reads the one before it.
    for (int n = 0; n < 3 && ++it != list->end(); ++n) (*it)->RefreshState();
}

void TaskMgr::RefreshDependents(const TaskInfo* task) {
    // A precondition met from another list would otherwise show only after
    // the next purchase in the waiting task's own list, or never when that
    // list is at its cap.
    for (TaskInfo* t : allTaskList) {
        if (t == task || t->Level > 0) continue;
        const auto& conds = t->Conditions();
        if (std::find(conds.begin(), conds.end(), task) == conds.end()) continue;
        t->RefreshState();
        // The waiting task's new state shifts the ones behind it in its own list, just as a
        // purchase would.
        RefreshAfterThreeTask(t);
    }
}

void TaskMgr::AddExtraTask(TaskInfo* task) {
    // Added before the message, so a listener that reads the list finds the task in it.
    extraTaskList.push_back(task);
    Send::SendMsg(SendType::AddExtraTaskView, ObjArray{task});
}

void TaskMgr::SetExerciseTask(TaskInfo* task) {
    curExerciseTask = task;
    // Null is saved as 0, the same value the constructor falls back to when nothing is stored.
    LocalSave::SetInt(GetSaveKey(CUR_EXERCISE_TASK), task ? task->refTask->TaskId : 0);
}

void TaskMgr::SetRankTask(TaskInfo* task) {
    curRankTask = task;
    LocalSave::SetInt(GetSaveKey(CUR_RANK_TASK), task ? task->refTask->TaskId : 0);
}

void TaskMgr::SetBattleTask(TaskInfo* task) {
    curBattleTask = task;
    LocalSave::SetInt(GetSaveKey(CUR_BATTLE_TASK), task ? task->refTask->TaskId : 0);
}
