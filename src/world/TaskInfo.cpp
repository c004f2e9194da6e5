/*
 * Runs one task from its price to its effects on the scenes. SetData loads the saved levels,
 * derives the price terms from the task's place in its scene, and computes cost and income;
 * Upgrade and UpgradeExtra then raise a level, save it, recompute, and pass the income difference
 * to the world. The first level bought also goes through UnlockEvent, which announces the unlock
 * and ends by selecting the task. Lock states form a chain, each read from the task in front, so
 * they have to be refreshed from front to back, after levels and conditions are in place.
 */
#include "world/TaskInfo.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ads_analytics/MyAdManager.h"
#include "ads_analytics/SDKBundle.h"
#include "core/Format.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "data/TaskPrice.h"
#include "economy/CurrencyMgr.h"
#include "world/BattleSceneInfo.h"
#include "world/ExerciseSceneInfo.h"
#include "world/RankSceneInfo.h"
#include "world/TaskMgr.h"
#include "world/TutorialStep.h"
#include "world/WorldInfo.h"

namespace {

bool IsOneOf(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Analytics event of an unlock; Supplementary tasks report none.
const char* UnlockEventName(TaskType type) {
    switch (type) {
        case TaskType::Home:
            return "UnlockHome";
        case TaskType::Exercise:
        case TaskType::ExerciseSupport:
            return "UnlockExercise";
        case TaskType::Rank:
        case TaskType::RankSupport:
            return "UnlockRank";
        case TaskType::Battle:
            return "UnlockBattle";
        case TaskType::Supplementary:
            return nullptr;
    }
    // Reached for a value outside the enum; the caller then sends no event.
    return nullptr;
}

// Null when there is no world, no such scene, or the scene is of another class, so callers test
// the result.
template <class T>
T* SceneOf(WorldInfo* world, UpgradeType type) {
    return world ? dynamic_cast<T*>(world->GetSceneInfo(static_cast<int>(type))) : nullptr;
}

}  // namespace

std::string TaskInfo::GetSaveKey(std::string_view key) const {
    std::string k = baseKey_;
    k += '_';
    k += key;
    return k;
}

void TaskInfo::SetData(WorldInfo& world, int upgradeIndex) {
    worldInfo_ = &world;
    UpgradeIndex = upgradeIndex;
    // Id and world key together keep the same task apart between worlds: task 111 saves its level
    // under "Task_111_", the world's key, then "_Level". The full keys are built once here and
    // reused by each save.
    baseKey_ = Format::Str("Task_{0}_{1}", refTask->TaskId, world.GetSaveBaseKey());
    levelKey_ = GetSaveKey(LEVEL);
    extraLevelKey_ = GetSaveKey(EXTRA_LEVEL);
    Level = LocalSave::GetInt(levelKey_, 0);
    ExtraLevel = LocalSave::GetInt(extraLevelKey_, 0);
    SetBaseData();
    Refresh();
}

void TaskInfo::SetBaseData() {
    // The price depends on the task's type and its place in the scene, not on its id, so moving a
    // row in the table changes its price.
    const TaskPrice p = TaskPriceOf(refTask->TaskType, UpgradeIndex);
    if (const auto why = p.Problem()) {
        // An overflowed price would turn income and gold into NaN: such a
        // task is out of reach instead, and earns nothing. Prices only grow
        // down the list, so one line names the first of them.
        if (UpgradeIndex == 0 || !TaskPriceOf(refTask->TaskType, UpgradeIndex - 1).Problem())
            eng::Log::Error("Task " + std::to_string(refTask->TaskId) + ": " + *why + " at place " +
                            std::to_string(UpgradeIndex + 1) +
                            " of its scene; it and every later task of the scene can never be "
                            "bought (the task table is too long)");
        // With costMul at zero, cost and extraCost both stay at the largest finite double however
        // Refresh combines them, and a zero incomeMul keeps income at zero.
        baseCost = std::numeric_limits<double>::max();
        costMul = 0.0;
        incomeMul = 0.0;
        return;
    }
    baseCost = p.baseCost;
    costMul = p.costMul;
    incomeMul = p.incomeMul;
}

// Recomputes what depends on the levels, so it has to follow each change of Level or ExtraLevel.
// With baseCost 100, costMul 10, incomeMul 2, Level 3 and ExtraLevel 2, the next level costs 130,
// income is 2 * 3 * 1.10 = 6.6, and the next extra level costs 100 + 1000 + 1000 = 2100.
void TaskInfo::Refresh() {
    cost = baseCost + costMul * Level;
    const float bonus = 1.0f + EXTRA_INCOME_MUL * static_cast<float>(ExtraLevel);
    income = incomeMul * Level * static_cast<double>(bonus);
    extraCost = baseCost + costMul * extraCostBaseMul + costMul * ExtraLevel * extraMul;
}

double TaskInfo::GetCurMoneyMaxUpgradeCount(double d, double a1, double s) {
    // With a constant price the sum is a·x, and the quadratic below has no
    // leading term.
    if (d == 0) return a1 > 0 ? s / a1 : (s >= 0 ? INFINITY : 0.0);
    // Solves a1*x + d*x*(x-1)/2 = s for x and takes the larger root. With d 10, a1 100 and s 330,
    // b is -190, D is 62500 and r is 250, so x is 60 / 20 = 3, matching 100 + 110 + 120.
    const double b = d - 2 * a1;
    const double D = b * b + 8 * d * s;
    const double r = std::sqrt(D);
    return std::max((b + r) / (2 * d), (b - r) / (2 * d));
}

int TaskInfo::GetUpgradeUpCount() const {
    // The unlocking purchase is one level whatever step the player has chosen.
    if (Level == 0) return 1;
    const int step = worldInfo_ ? worldInfo_->GetTaskMgr().GetCurUpgradeCount() : 1;
    const int n = std::min(refTask->MaxLevel - Level, step);
    const double gold = CurrencyMgr::Instance().Gold();
    const double m = GetCurMoneyMaxUpgradeCount(costMul, cost, gold);
    // NaN (negative gold) buys nothing; anything past 1000 is 1000.
    const int k = m >= 1000 ? 1000 : (m >= 0 ? static_cast<int>(m) : 0);
    // Rounds down to whole levels, then returns at least one even when the gold does not cover it
    // or the cap is reached, so the count is no proof that a purchase is possible. With cost 130,
    // costMul 10, gold 500 and step 10, the root is about 3.5 and the result 3, if the cap leaves
    // room.
    return std::max(1, std::min(n, k));
}

// Sums the rising prices of the levels GetUpgradeUpCount allows: 3 levels from 130 with costMul 10
// give 390 + 30 = 420, the same as 130 + 140 + 150. The result therefore moves with the gold held
// and the chosen step.
double TaskInfo::GetCost() const {
    const double x = GetUpgradeUpCount();
    return cost * x + costMul * (x - 1) * x * 0.5;
}

void TaskInfo::SwitchState(TaskState state) {
    // An unchanged state sends no message, so refreshing a whole list costs the views nothing
    // where nothing moved.
    if (State == state) return;
    State = state;
    Send::SendMsg(SendType::RefreshUpgradeStateView, ObjArray{this});
}

// A bought task is unlocked; any other takes its state from the one in front. Behind an unlocked
// task whose successor has its conditions met, the chain reads Lock_CanUnlock, Lock_Show1,
// Lock_Show2, then Lock_CantShow for the rest. Conditions count solely when the front task is
// unlocked.
void TaskInfo::RefreshState() {
    if (Level >= 1) {
        SwitchState(TaskState::Unlock);
        return;
    }
    const TaskInfo* front = worldInfo_ ? worldInfo_->GetTaskMgr().GetFrontTask(this) : nullptr;
    if (!front) {
        SwitchState(TaskState::Lock_CanUnlock);
        return;
    }
    switch (front->State) {
        case TaskState::Unlock:
            SwitchState(ConditionIsAllComplete() ? TaskState::Lock_CanUnlock
                                                 : TaskState::Lock_Show1);
            break;
        case TaskState::Lock_CanUnlock:
            SwitchState(TaskState::Lock_Show1);
            break;
        case TaskState::Lock_Show1:
            SwitchState(TaskState::Lock_Show2);
            break;
        case TaskState::Lock_Show2:
        case TaskState::Lock_CantShow:
            SwitchState(TaskState::Lock_CantShow);
            break;
        // The front task has no state yet, so there is nothing to derive from and this one stays
        // as it is.
        case TaskState::None:
            break;
    }
}

// Parses a list such as "[113-5]+[120-1]": split at each plus, brackets dropped, then id and level
// split at the first dash, giving task 113 at level 5 and task 120 at level 1. The manager's task
// list has to be filled first, because ids are looked up there. A piece that cannot be used is
// logged and left out, so the task waits for the remaining ones alone.
void TaskInfo::InitCondition() {
    conditionList.clear();
    conditionDic.clear();
    if (IsUnlock() || refTask->Precondition == "None") return;
    TaskMgr* mgr = worldInfo_ ? &worldInfo_->GetTaskMgr() : nullptr;
    auto report = [&](std::string_view piece, std::string_view why) {
        eng::Log::Error(Format::Str("Task {0}: precondition \"{1}\" {2}", refTask->TaskId,
                                    std::string(piece), std::string(why)));
    };
    std::string_view text = refTask->Precondition;
    while (!text.empty()) {
        const size_t plus = text.find('+');
        const std::string_view raw = text.substr(0, plus);
        text = plus == std::string_view::npos ? std::string_view{} : text.substr(plus + 1);
        std::string piece;
        for (char c : raw)
            if (c != '[' && c != ']') piece += c;
        const size_t dash = piece.find('-');
        if (dash == std::string::npos) {
            report(raw, "has no required level");
            continue;
        }
        const std::optional<int> id = Format::ParseInt(std::string_view(piece).substr(0, dash));
        const std::optional<int> level = Format::ParseInt(std::string_view(piece).substr(dash + 1));
        if (!id || !level) {
            report(raw, "is not a task id and a level");
            continue;
        }
        TaskInfo* task = mgr ? mgr->GetTask(*id) : nullptr;
        if (!task) {
            report(raw, "names no task");
            continue;
        }
        if (conditionDic.count(task)) {
            report(raw, "names a task twice");
            continue;
        }
        // Both containers get the same tasks: the vector keeps the order of the text for access by
        // index, the map holds the required levels. ConditionIsComplete relies on this when it
        // calls at(), which throws for a missing key.
        conditionDic.emplace(task, *level);
        conditionList.push_back(task);
    }
}

// With no conditions the loop has nothing to fail on and the result is true.
bool TaskInfo::ConditionIsAllComplete() const {
    for (const auto& [task, level] : conditionDic)
        if (task->Level < level) return false;
    return true;
}

bool TaskInfo::ConditionIsComplete(int index) const {
    if (index < 0 || index >= static_cast<int>(conditionList.size())) return false;
    const TaskInfo* task = conditionList[index];
    return task->Level >= conditionDic.at(task);
}

int TaskInfo::ConditionLevel(const TaskInfo* task) const {
    auto it = conditionDic.find(task);
    return it == conditionDic.end() ? 0 : it->second;
}

// Adds the levels without taking gold or checking MaxLevel. The new level is saved and the income
// recomputed before any message goes out, so listeners that read the task see the new values.
void TaskInfo::Upgrade(int addLevel) {
    // Levels only grow.
    if (addLevel <= 0) return;
    // Taken before Refresh overwrites income; the world receives the difference. With incomeMul 2
    // and no extra levels, going from level 3 to 5 adds 10 - 6 = 4.
    const double oldIncome = income;
    const int oldLevel = Level;
    Level += addLevel;
    LocalSave::SetInt(levelKey_, Level);
    Refresh();
    // The first level unlocks, however many levels the call buys.
    if (oldLevel == 0) {
        // Has to come before the refresh of the following tasks below, since they read this task's
        // State.
        SwitchState(TaskState::Unlock);
        UnlockEvent();
        Send::SendMsg(SendType::RefreshTipName);
    }
    if (worldInfo_) {
        // The first call moves the chain behind this task; the second reaches tasks, in any list,
        // that name this one as a precondition. Both run on later levels too, because a condition
        // may ask for more than level 1.
        worldInfo_->GetTaskMgr().RefreshAfterThreeTask(this);
        worldInfo_->GetTaskMgr().RefreshDependents(this);
    }
    Send::SendMsg(SendType::RefreshUpgradeViewCondition);
    switch (refTask->TaskType) {
        case TaskType::Exercise:
        case TaskType::ExerciseSupport:
            if (auto* s = SceneOf<ExerciseSceneInfo>(worldInfo_, UpgradeType::Exercise))
                s->PlayerUpgradeFx();
            break;
        case TaskType::Rank:
            if (auto* s = SceneOf<RankSceneInfo>(worldInfo_, UpgradeType::Rank))
                s->PlayerUpgradeFx();
            break;
        case TaskType::Battle:
            if (auto* s = SceneOf<BattleSceneInfo>(worldInfo_, UpgradeType::Battle))
                s->PlayerUpgradeFx();
            break;
        default:
            break;
    }
    if (worldInfo_) worldInfo_->AddPersecondIncomeIncome(income - oldIncome);
    Send::SendMsg(SendType::TaskUpgrade, ObjArray{this, addLevel});
}

// Runs once per task, on the step from level 0, and passes the unlock to the scenes, the tutorial
// and analytics. The fixed task ids tie tutorial steps and special events to rows of the task
// table, so renumbering a row has to be matched here.
void TaskInfo::UnlockEvent() {
    MyAdManager::ShowInterstitialAD();
    // Home tasks stay out of the extra task list, the same filter TaskMgr::InitExtraTask applies
    // when it rebuilds the list from saved levels.
    if (refTask->TaskType != TaskType::Home && worldInfo_)
        worldInfo_->GetTaskMgr().AddExtraTask(this);
    const RefTask& r = *refTask;
    switch (r.TaskType) {
        case TaskType::Home:
            Send::SendMsg(SendType::FurnitureUnlock, ObjArray{r.Name});
            if (r.CameraOffset != 0) Send::SendMsg(SendType::CheckCameraOffset);
            if (r.TaskId == 100 && InTutorialStep(GuideType::FurnitureUnlock))
                Send::SendMsg(SendType::CurGuideOver);
            break;
        case TaskType::Exercise:
            // The first tutorial purchase is what opens the training hall.
            if (r.TaskId == 111 && InTutorialStep(GuideType::FirstUnlock)) {
                Send::SendMsg(SendType::CurGuideOver);
                GuideMgr::Instance().GuideCheck(GuideType::SecondUnlock);
                if (auto* s = SceneOf<ExerciseSceneInfo>(worldInfo_, UpgradeType::Exercise))
                    s->UnlockExerciseScene();
            }
            if (r.ChangeScene)
                Send::SendMsg(SendType::RefreshSceneLevel, ObjArray{UpgradeType::Exercise});
            Send::SendMsg(SendType::ExerciseUnlock, ObjArray{r.Name});
            if (r.TaskId == 115) Send::SendMsg(SendType::ShowRate);
            if (r.TaskId == 117) Send::SendMsg(SendType::SetPlayerIndex, ObjArray{2});
            break;
        case TaskType::ExerciseSupport:
            if (r.TaskId == 112 && InTutorialStep(GuideType::SecondUnlock))
                Send::SendMsg(SendType::CurGuideOver);
            Send::SendMsg(SendType::ExerciseUnlock, ObjArray{r.Name});
            break;
        case TaskType::Rank:
            Send::SendMsg(SendType::RefreshSceneLevel, ObjArray{UpgradeType::Rank});
            break;
        case TaskType::RankSupport:
            break;
        case TaskType::Battle:
            if (r.ChangeScene)
                Send::SendMsg(SendType::RefreshSceneLevel, ObjArray{UpgradeType::Battle});
            Send::SendMsg(SendType::BattleUnlock, ObjArray{r.Name});
            if (r.CameraOffset != 0) Send::SendMsg(SendType::CheckCameraOffset);
            break;
        case TaskType::Supplementary:
            break;
    }
    if (const char* event = UnlockEventName(r.TaskType))
        SDKBundle::TrackCustomEvent(event, ObjArray{UpgradeIndex});
    // A newly bought task becomes the selected one of its scene at once; for home and
    // supplementary tasks the call changes nothing.
    SetExerciseTask();
}

// Despite its name this serves the rank and battle scenes as well. It changes the scene info,
// which keeps what is shown, and stores the selection in TaskMgr so it can be restored when the
// world is next built.
void TaskInfo::SetExerciseTask() {
    if (!worldInfo_) return;
    const RefTask& r = *refTask;
    TaskMgr& mgr = worldInfo_->GetTaskMgr();
    switch (r.TaskType) {
        case TaskType::Exercise: {
            auto* scene = SceneOf<ExerciseSceneInfo>(worldInfo_, UpgradeType::Exercise);
            // Equipment the character wears.
            if (IsOneOf(r.TaskId, {113, 115, 124, 133, 136})) {
                Send::SendMsg(SendType::SetCurSelectColor, ObjArray{this});
                if (scene) scene->SetPlayerName(r.Name);
            }
            mgr.SetExerciseTask(this);
            if (r.ChangeScene) {
                Send::SendMsg(SendType::SetCurSelectColor, ObjArray{this});
                Send::SendMsg(SendType::SetActionScene,
                              ObjArray{UpgradeType::Exercise, r.SceneLevel});
                if (scene) scene->InitItems();
            }
            break;
        }
        case TaskType::ExerciseSupport: {
            auto* scene = SceneOf<ExerciseSceneInfo>(worldInfo_, UpgradeType::Exercise);
            // Of the support tasks, these ids change the character's action and 121 adds an item;
            // the others are just recorded as selected.
            if (scene && IsOneOf(r.TaskId, {119, 123, 127})) scene->SetActionName(r.Name);
            if (scene && r.TaskId == 121) scene->AddUnlockItems(r.Name);
            mgr.SetExerciseTask(this);
            break;
        }
        case TaskType::Rank:
        case TaskType::RankSupport: {
            if (auto* scene = SceneOf<RankSceneInfo>(worldInfo_, UpgradeType::Rank)) {
                scene->SetActionName(r.Name);
                // SceneLevel doubles as the stand index, counted from zero: a task with SceneLevel
                // 2 puts the character on the third stand.
                scene->SerCharacterPos(r.SceneLevel);
            }
            mgr.SetRankTask(this);
            Send::SendMsg(SendType::SetCurSelectColor, ObjArray{this});
            Send::SendMsg(SendType::SetActionScene, ObjArray{UpgradeType::Rank, r.SceneLevel});
            break;
        }
        case TaskType::Battle: {
            auto* scene = SceneOf<BattleSceneInfo>(worldInfo_, UpgradeType::Battle);
            if (IsOneOf(r.TaskId, {148, 149, 151, 153, 155})) {
                // Opponents.
                if (scene) scene->SetPlayerName(r.Name);
            } else {
                // Places.
                if (scene) {
                    scene->SetPlaceName(r.Name);
                    // Follows SetPlaceName, so the player is set up with the new place name
                    // already stored.
                    scene->InitPlayer();
                }
                if (r.ChangeScene) {
                    Send::SendMsg(SendType::SetActionScene,
                                  ObjArray{UpgradeType::Battle, r.SceneLevel});
                    Send::SendMsg(SendType::SelectSceneChange);
                }
            }
            mgr.SetBattleTask(this);
            Send::SendMsg(SendType::SetCurSelectColor, ObjArray{this});
            break;
        }
        case TaskType::Home:
        case TaskType::Supplementary:
            break;
    }
}

void TaskInfo::UpgradeExtra() {
    // Stops at five extra levels. From level 4 a call raises the income factor from 1.20 to 1.25;
    // the next call returns here without saving or sending anything.
    if (ExtraLevel > EXTRA_LEVEL_MAX - 1) return;
    ++ExtraLevel;
    LocalSave::SetInt(extraLevelKey_, ExtraLevel);
    const double oldIncome = income;
    Refresh();
    if (worldInfo_) worldInfo_->AddPersecondIncomeIncome(income - oldIncome);
    if (refTask->TaskId == 111 && InTutorialStep(GuideType::ExtraUnlock))
        Send::SendMsg(SendType::CurGuideOver);
}
