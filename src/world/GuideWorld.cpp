/*
 * Supplies the tutorial's conditions with live readings from the currency and world managers. Each
 * reader looks the world up again when called, so it follows a change of world and holds no
 * pointer to an old one. Without a world, costs read as NaN and indexes as -2, which keeps
 * dependent steps from starting.
 */
#include <limits>

#include "economy/CurrencyMgr.h"
#include "world/GuideMgr.h"
#include "world/WorldMgr.h"

namespace {

// No world yet (or no such task): NaN, which no amount of gold reaches.
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

WorldInfo* World() {
    // Checks HasInstance so that a reading taken early does not call for a manager that is not
    // there.
    return WorldMgr::HasInstance() ? WorldMgr::Instance().CurWorldInfo() : nullptr;
}

// Null covers a missing world, a missing list and an empty one; callers turn it into kUnknown.
const TaskInfo* FirstTask(UpgradeType type) {
    const WorldInfo* world = World();
    if (!world) return nullptr;
    const auto* list = world->GetTaskMgr().GetTaskList(type);
    return list && !list->empty() ? list->front() : nullptr;
}

}  // namespace

GuideWorld GuideWorld::FromGame() {
    GuideWorld w;
    w.gold = [] { return CurrencyMgr::Instance().Gold(); };
    w.firstHomeBaseCost = [] {
        const TaskInfo* t = FirstTask(UpgradeType::Home);
        return t ? t->GetUnlockCost() : kUnknown;
    };
    w.firstSupplementaryExtraUnlockCost = [] {
        const TaskInfo* t = FirstTask(UpgradeType::Supplementary);
        return t ? t->GetExtraUnlockCost() : kUnknown;
    };
    w.firstExerciseExtraUnlockCost = [] {
        const TaskInfo* t = FirstTask(UpgradeType::Exercise);
        return t ? t->GetExtraUnlockCost() : kUnknown;
    };
    w.rankUnlockCost = [] {
        const WorldInfo* world = World();
        // The same cost the scene itself reports, so the tutorial and the scene agree on the
        // price.
        const BaseSceneInfo* rank = world ? world->GetSceneInfo(UpgradeType::Rank) : nullptr;
        return rank ? rank->GetUnlockCost() : kUnknown;
    };
    w.curInSceneIndex = [] {
        const WorldInfo* world = World();
        return world ? world->CurInSceneIndex : -2;
    };
    w.curSelectIndex = [] {
        const WorldInfo* world = World();
        return world ? world->CurSelectIndex : -2;
    };
    return w;
}
