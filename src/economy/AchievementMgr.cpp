/*
 * Grants each goal once, when its progress meets its target. Init sorts the table rows by kind,
 * restores the goals already stored, checks everything and then subscribes to messages. From there
 * a message leads to Check for the kinds it can move, Check compares Progress with the target, and
 * Reach records, stores and announces the goal.
 */
#include "economy/AchievementMgr.h"

#include <algorithm>

#include "core/Format.h"
#include "core/LocalSave.h"
#include "data/RefAchievement.h"
#include "economy/StatsMgr.h"
#include "world/BaseSceneInfo.h"
#include "world/TaskInfo.h"
#include "world/TaskMgr.h"
#include "world/UpgradeType.h"
#include "world/WorldInfo.h"
#include "world/WorldMgr.h"

namespace {

WorldInfo* World() {
    return WorldMgr::HasInstance() ? WorldMgr::Instance().CurWorldInfo() : nullptr;
}

// Compares the row's scene text with four enum names; a missing or unmatched scene gives nothing,
// which Progress counts as zero.
std::optional<UpgradeType> SceneOf(const RefAchievement& row) {
    if (!row.HasScene()) return std::nullopt;
    for (UpgradeType t :
         {UpgradeType::Home, UpgradeType::Exercise, UpgradeType::Rank, UpgradeType::Battle})
        if (EnumName(t) == row.Scene) return t;
    return std::nullopt;
}

}  // namespace

std::string AchievementMgr::KeyOf(int id) {
    return Format::Str(KEY_FORMAT, id);
}

void AchievementMgr::Init() {
    for (auto& list : byKind_) list.clear();
    reached_.clear();
    for (const auto& [id, row] : RefAchievement::cacheMap) {
        const auto k = static_cast<size_t>(row->Kind);
        if (k < kKinds) byKind_[k].push_back(row.get());
        const std::string key = KeyOf(id);
        // The key's presence is the mark, not its value: Reach stores 0 when there is no StatsMgr,
        // and that still counts as reached.
        if (LocalSave::HasKey(key)) reached_.emplace_back(id, LocalSave::GetInt(key, 0));
    }
    // Reach writes element 0 directly, so the slot must exist before CheckAll can grant anything.
    reachedArgs_.resize(1);
    CheckAll();
    InitMsg();
}

void AchievementMgr::InitMsg() {
    msgs_.Clear();
    msgs_.Add<&AchievementMgr::OnTaskUpgrade>(SendType::TaskUpgrade, this);
    msgs_.Add<&AchievementMgr::OnSceneUnlock>(SendType::SceneUnlock, this);
    msgs_.Add<&AchievementMgr::OnStatsChange>(SendType::StatsChange, this);
}

double AchievementMgr::Progress(const RefAchievement& row) const {
    const WorldInfo* world = World();
    switch (row.Kind) {
        case AchievementKind::FirstPurchase: {
            const std::optional<UpgradeType> scene = SceneOf(row);
            if (!world || !scene) return 0.0;
            for (const TaskInfo* t : world->GetTaskMgr().AllTasks())
                if (t->Level > 0 && GetUpgradeType(t->refTask->TaskType) == *scene) return 1.0;
            return 0.0;
        }
        case AchievementKind::SceneUnlock: {
            const std::optional<UpgradeType> scene = SceneOf(row);
            const BaseSceneInfo* info = world && scene ? world->GetSceneInfo(*scene) : nullptr;
            return info && info->IsUnlock() ? 1.0 : 0.0;
        }
        case AchievementKind::Levels: {
            // Sums over all tasks: levels 3, 0 and 5 give 8.
            double levels = 0.0;
            if (world)
                for (const TaskInfo* t : world->GetTaskMgr().AllTasks()) levels += t->Level;
            return levels;
        }
        default:
            // Other kinds are counted by StatsMgr and stand at zero without it.
            return StatsMgr::HasInstance() ? StatsMgr::Instance().ValueOf(row.Kind) : 0.0;
    }
}

bool AchievementMgr::IsReached(int id) const {
    return ReachedAt(id).has_value();
}

std::optional<std::int64_t> AchievementMgr::ReachedAt(int id) const {
    for (const auto& [i, at] : reached_)
        if (i == id) return at;
    return std::nullopt;
}

int AchievementMgr::ReachedCount() const {
    return static_cast<int>(reached_.size());
}

void AchievementMgr::OnTaskUpgrade(ObjArray&) {
    Check(AchievementKind::FirstPurchase);
    Check(AchievementKind::Levels);
}

void AchievementMgr::OnSceneUnlock(ObjArray&) {
    Check(AchievementKind::SceneUnlock);
}

void AchievementMgr::OnStatsChange(ObjArray& objs) {
    Check(Arg<AchievementKind>(objs, 0, AchievementKind::None));
}

void AchievementMgr::Check(AchievementKind kind) {
    const auto k = static_cast<size_t>(kind);
    if (k >= kKinds) return;
    // Testing IsReached first skips the count for goals already granted and keeps them from being
    // announced again.
    for (const RefAchievement* row : byKind_[k])
        if (!IsReached(row->Id) && Progress(*row) >= row->Target) Reach(*row);
}

void AchievementMgr::CheckAll() {
    for (size_t k = 0; k < kKinds; ++k) Check(static_cast<AchievementKind>(k));
}

void AchievementMgr::Reach(const RefAchievement& row) {
    const std::int64_t at =
        StatsMgr::HasInstance() ? static_cast<std::int64_t>(StatsMgr::Instance().PlaySeconds()) : 0;
    // Recorded before the message goes out, so a listener that sets off another Check finds the
    // goal reached and does not grant it twice.
    reached_.emplace_back(row.Id, at);
    // The store holds an int, so later seconds are clamped to INT32_MAX; reached_ keeps the full
    // value until the next Init.
    LocalSave::SetInt(KeyOf(row.Id), static_cast<int>(std::min<std::int64_t>(at, INT32_MAX)));
    reachedArgs_[0] = row.Id;
    Send::SendMsg(SendType::AchievementReached, reachedArgs_);
}
