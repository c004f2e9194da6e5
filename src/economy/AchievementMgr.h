#pragma once
// The achievements of the achievement table: what each has reached, checked
// whenever something it counts changes (a purchase, a scene, a record of
// StatsMgr) and once at start, so goals met before they existed are granted
// too. A goal reached is kept for good under "Achievement_<id>" (the play
// second it was reached at) and told once as AchievementReached.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Send.h"
#include "core/Singleton.h"
#include "data/RefEnums.h"

class RefAchievement;

class AchievementMgr : public Singleton<AchievementMgr> {
  public:
    static constexpr const char* KEY_FORMAT = "Achievement_{0}";

    // After StatsMgr and the world: grants what is already met.
    void Init();
    void InitMsg();
    void ClearMsg() { msgs_.Clear(); }

    // Where a goal stands now: its count (capped at nothing) and its target.
    double Progress(const RefAchievement& row) const;
    bool IsReached(int id) const;
    // The play second it was reached at; empty when it is open.
    std::optional<std::int64_t> ReachedAt(int id) const;
    int ReachedCount() const;
    static std::string KeyOf(int id);

    void OnTaskUpgrade(ObjArray& objs);
    void OnSceneUnlock(ObjArray& objs);
    void OnStatsChange(ObjArray& objs);

  private:
    static constexpr size_t kKinds = static_cast<size_t>(AchievementKind::Days) + 1;
    void Check(AchievementKind kind);
    void CheckAll();
    void Reach(const RefAchievement& row);

    // The rows of each kind, so a change checks only what it can move.
    std::array<std::vector<const RefAchievement*>, kKinds> byKind_;
    // Reached, by id.
    std::vector<std::pair<int, std::int64_t>> reached_;
    ObjArray reachedArgs_;
    MsgConnections msgs_;
};
