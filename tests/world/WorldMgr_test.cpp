/*
 * Boots the game on its shipped tables and checks from the outside what a first purchase changes:
 * gold, income, task states, saved keys and analytics lines. It also checks when the tutorial
 * starts and that the task table loads. The helpers look the singletons up on each call, so they
 * can be used again after a restart, but they dereference what they find and so need Boot first.
 * Time moves only through Step, which lets the sums be compared exactly.
 */
#include "world/WorldMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/LocalSave.h"
#include "economy/CurrencyMgr.h"
#include "economy/LevelMgr.h"
#include "support/GameFixture.h"
#include "world/GuideMgr.h"

namespace {

// The real start-up on the shipped tables.
class FirstPurchase : public GameFixture {
  protected:
    WorldInfo& world() { return *WorldMgr::Instance().GetCurWorldInfo(); }
    TaskInfo& task(int id) { return *world().GetTaskMgr().GetTask(id); }
    double gold() { return CurrencyMgr::Instance().Gold(); }
    // Reads the log afresh on each call, one JSON object per line. A log that can't be opened
    // gives an empty list, while a malformed line makes parse throw.
    std::vector<nlohmann::json> analytics() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDir() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(FirstPurchase, BuyingTheFirstTaskEarnsSixGoldASecondAndSurvivesARestart) {
    Boot();
    ASSERT_NE(WorldMgr::Instance().GetCurWorldInfo(), nullptr);
    ASSERT_NE(world().GetTaskMgr().GetTask(111), nullptr);
    ASSERT_NE(world().GetTaskMgr().GetTask(112), nullptr);
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(world().PerSecondIncome, 0);
    EXPECT_EQ(LevelMgr::Instance().Level(), 1);
    EXPECT_EQ(LevelMgr::Instance().LogLevel(), 1);
    EXPECT_EQ(task(111).State, TaskState::Lock_CanUnlock);
    EXPECT_EQ(task(112).State, TaskState::Lock_Show1);

    // As the item view does it.
    TaskInfo& t = task(111);
    // Paying and upgrading are separate calls: the caller takes the cost, then Upgrade raises the
    // level. Both cost and count are read before the level changes.
    ASSERT_GE(gold(), t.GetCost());
    const int n = t.GetUpgradeUpCount();
    CurrencyMgr::Instance().MinusCoin(t.GetCost());
    t.Upgrade(n);

    // 100 gold falls to 85, so the purchase cost 15.
    EXPECT_EQ(gold(), 85);
    EXPECT_EQ(world().PerSecondIncome, 6);
    EXPECT_EQ(task(112).State, TaskState::Lock_CanUnlock);
    int unlocks = 0;
    for (const auto& e : analytics())
        if (e["name"] == "UnlockExercise") {
            ++unlocks;
            // Other events share the log, so only those with this name are counted and compared.
            EXPECT_EQ(e["args"], nlohmann::json::array({0}));
        }
    EXPECT_EQ(unlocks, 1);
    EXPECT_TRUE(log().Contains("Interstitial skipped: opening pause"));

    Step(10);
    // Ten seconds at 6 gold each add 60 to the 85 left, giving 145.
    EXPECT_EQ(gold(), 145);
    // The fallbacks 0 and "" differ from the expected values, so a key that was not written fails
    // here. Gold is stored as text, the level as an int.
    EXPECT_EQ(store().GetInt("Task_111_World0_Level", 0), 1);
    EXPECT_EQ(store().GetString("Gold", ""), "145");

    Restart();
    EXPECT_EQ(gold(), 145);
    EXPECT_EQ(task(111).Level, 1);
    EXPECT_EQ(task(111).State, TaskState::Unlock);
    EXPECT_EQ(task(112).State, TaskState::Lock_CanUnlock);
    EXPECT_EQ(world().PerSecondIncome, 6);
    // Compares addresses, so the task is looked up again instead of using t, which was taken
    // before the restart.
    EXPECT_EQ(world().GetTaskMgr().CurExerciseTask(), &task(111));
}

TEST_F(FirstPurchase, TheTutorialStartsHalfASecondAfterTheWorldLoads) {
    Boot();
    ASSERT_NE(world().GetTaskMgr().GetTask(111), nullptr);
    EXPECT_FALSE(GuideMgr::Instance().IsInGuide());
    Step(0.5);
    EXPECT_TRUE(GuideMgr::Instance().IsInGuide());
    EXPECT_EQ(GuideMgr::Instance().CurGuideType(), GuideType::FirstUnlock);
    // Its first purchase opens the training hall.
    CurrencyMgr::Instance().MinusCoin(task(111).GetCost());
    // No Step follows: the guide moves on and the hall's unlock flag is stored within the purchase
    // itself.
    task(111).Upgrade(1);
    EXPECT_EQ(GuideMgr::Instance().CurGuideType(), GuideType::SecondUnlock);
    EXPECT_TRUE(store().GetInt("Scene_Exercise_World0_UNLOCK_SCENE", 0) == 1);
}

TEST_F(FirstPurchase, EveryShippedTaskLoadsWithoutContentErrors) {
    Boot();
    // rfind with position 0 tests for a prefix, so only errors whose message begins with "Task "
    // fail the test.
    for (const auto& e : log().entries)
        EXPECT_TRUE(e.level != eng::LogLevel::Error || e.message.rfind("Task ", 0) != 0)
            << e.message;
    // Every scene has tasks and the fixed tutorial ids exist.
    for (UpgradeType type :
         {UpgradeType::Home, UpgradeType::Exercise, UpgradeType::Rank, UpgradeType::Battle})
        EXPECT_FALSE(world().GetTaskMgr().GetTaskList(type)->empty());
    for (int id :
         {100, 111, 112, 113, 115, 117, 119, 121, 123, 124, 127, 133, 136, 148, 149, 151, 153, 155})
        EXPECT_NE(world().GetTaskMgr().GetTask(id), nullptr) << id;
}

}  // namespace
