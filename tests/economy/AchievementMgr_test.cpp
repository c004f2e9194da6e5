/*
 * Plays real game events against the shipped achievement table and checks which goals they reach.
 * Each parameter case runs in a booted game: a listener gathers the ids told while the case plays,
 * the gathered set must equal the expected one, and repeated events must then tell nothing. Two
 * further tests cover what is saved, namely that a reached goal survives a restart silently and
 * that counts already in a save are granted at boot.
 */
#include "economy/AchievementMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "data/RefAchievement.h"
#include "economy/CurrencyMgr.h"
#include "economy/StatsMgr.h"
#include "game_windows/RecordWindows.h"
#include "support/GameFixture.h"
#include "world/BaseSceneInfo.h"
#include "world/TaskInfo.h"
#include "world/TaskMgr.h"
#include "world/UpgradeType.h"
#include "world/WorldInfo.h"
#include "world/WorldMgr.h"

namespace {

// Reads the cost before upgrading and pays it once, whatever the number of levels. A failed
// assertion here leaves only this helper, so the calling test carries on to its own checks.
void Buy(int taskId, int levels) {
    TaskInfo* t = WorldMgr::Instance().GetCurWorldInfo()->GetTaskMgr().GetTask(taskId);
    ASSERT_NE(t, nullptr);
    CurrencyMgr::Instance().MinusCoin(t->GetCost());
    t->Upgrade(levels);
}

struct Case {
    const char* what;
    // The wall clock and a step of play time.
    std::function<void(eng::ManualWallClock&, const std::function<void(double)>&)> play;
    std::set<int> reached;  // ids of the shipped table
};

class AchievementEvents : public GameFixture, public ::testing::WithParamInterface<Case> {
  public:
    void OnReached(ObjArray& objs) { reached.insert(Arg<int>(objs, 0)); }
    std::set<int> reached;
};

TEST_P(AchievementEvents, ReachExactlyTheirGoals) {
    Boot();
    // Gold to buy with; what it earns is not this test's.
    CurrencyMgr::Instance().SetGold(1e30);
    // Listening starts after the boot and the gold gift, so goals met by either stay out of the
    // set.
    MsgConnections listen;
    listen.Add<&AchievementEvents::OnReached>(SendType::AchievementReached, this);
    GetParam().play(wall(), [this](double s) { Step(s); });
    EXPECT_EQ(reached, GetParam().reached) << GetParam().what;
    for (int id : reached) {
        EXPECT_TRUE(AchievementMgr::Instance().IsReached(id));
        EXPECT_TRUE(LocalSave::HasKey(AchievementMgr::KeyOf(id)));
    }
    // Told once: the same events again reach nothing new.
    const std::set<int> first = reached;
    reached.clear();
    // Taps and purchases are announced again without new progress, the purchase with no arguments
    // at all.
    Send::SendMsg(SendType::StatsChange, ObjArray{AchievementKind::Taps});
    Send::SendMsg(SendType::TaskUpgrade, ObjArray{});
    EXPECT_TRUE(reached.empty());
}

const Case kCases[] = {
    {"a first exercise level", [](eng::ManualWallClock&, const auto&) { Buy(111, 1); }, {2}},
    {"ten levels in one purchase",
     [](eng::ManualWallClock&, const auto&) { Buy(111, 10); },
     {2, 7}},
    {"a first home purchase", [](eng::ManualWallClock&, const auto&) { Buy(100, 1); }, {1}},
    {"a hundred taps on the world",
     [](eng::ManualWallClock&, const auto&) {
         for (int i = 0; i < 100; ++i) Send::SendMsg(SendType::OpenClickSpeedUp);
     },
     {25}},
    {"one rewarded ad",
     [](eng::ManualWallClock&, const auto&) { Send::SendMsg(SendType::AdWatched); },
     {27}},
    {"the rank scene unlocked",
     [](eng::ManualWallClock&, const auto&) {
         WorldMgr::Instance().GetCurWorldInfo()->GetSceneInfo(UpgradeType::Rank)->Unlock();
     },
     {5}},
    {"the next day",
     [](eng::ManualWallClock& wall, const auto& step) {
         // Moving the clock by one day runs no frames, so the step after it gives the game time to
         // notice the new date.
         wall.AdvanceSeconds(86400.0);
         step(1.5);
     },
     {29}},
};

INSTANTIATE_TEST_SUITE_P(Shipped, AchievementEvents, ::testing::ValuesIn(kCases));

class Achievements : public GameFixture {};

// Comparing the time and the count across the restart shows that the goal was loaded, not reached
// afresh. The notice count of 0 shows that loading it is silent.
TEST_F(Achievements, ReachedOnesStayReachedAfterARestartAndAreNotToldAgain) {
    Boot();
    Send::SendMsg(SendType::AdWatched);
    Step(1.0);
    ASSERT_TRUE(AchievementMgr::Instance().IsReached(27));
    EXPECT_EQ(AchievementNotice::Instance().shown(), 1);
    const auto at = AchievementMgr::Instance().ReachedAt(27);
    const int count = AchievementMgr::Instance().ReachedCount();
    Restart();
    EXPECT_TRUE(AchievementMgr::Instance().IsReached(27));
    EXPECT_EQ(AchievementMgr::Instance().ReachedAt(27), at);
    EXPECT_EQ(AchievementMgr::Instance().ReachedCount(), count);
    EXPECT_EQ(AchievementNotice::Instance().shown(), 0);
}

TEST_F(Achievements, GoalsMetBeforeAreGrantedAtStart) {
    // A save from before achievements, with its taps counted.
    MakeEngine();
    // Written between making the engine and booting, so the managers find it when they load. 150
    // taps pass the goal of 25 but not that of 26, whose progress still reads the full 150.
    LocalSave::SetString(StatsMgr::TAPS, "150");
    Boot();
    EXPECT_TRUE(AchievementMgr::Instance().IsReached(25));
    EXPECT_FALSE(AchievementMgr::Instance().IsReached(26));
    const RefAchievement* drummer = RefAchievement::GetRef(26);
    ASSERT_NE(drummer, nullptr);
    EXPECT_EQ(AchievementMgr::Instance().Progress(*drummer), 150.0);
}

}  // namespace
