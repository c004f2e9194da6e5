// The tutorial's step order, queue, pause and persistence, against a
// stand-in for the world's readings.

#include "world/GuideMgr.h"

#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "support/GameFixture.h"

namespace {

using G = GuideType;

struct FakeWorld {
    double gold = 0, homeCost = 10, supplementaryCost = 50, exerciseExtraCost = 50, rankCost = 1000;
    int scene = 1, list = 1;
    bool windowOpen = false;

    GuideWorld Make() {
        GuideWorld w;
        w.gold = [this] { return gold; };
        w.firstHomeBaseCost = [this] { return homeCost; };
        w.firstSupplementaryExtraUnlockCost = [this] { return supplementaryCost; };
        w.firstExerciseExtraUnlockCost = [this] { return exerciseExtraCost; };
        w.rankUnlockCost = [this] { return rankCost; };
        w.curInSceneIndex = [this] { return scene; };
        w.curSelectIndex = [this] { return list; };
        w.openWindow = [this] { windowOpen = true; };
        w.closeWindow = [this] { windowOpen = false; };
        return w;
    }
};

class Guide : public GameFixture {
  protected:
    void BootGuide() {
        Boot();
        GuideMgr::Instance().world = fake.Make();
    }
    GuideMgr& guide() { return GuideMgr::Instance(); }
    void End() { Send::SendMsg(SendType::CurGuideOver); }
    void ShowList(int index) {
        fake.list = index;
        Send::SendMsg(SendType::SelectUpgradeViewChange, ObjArray{index});
    }
    // What the tutorial checks on every gold gain.
    void GainGold(double to) {
        fake.gold = to;
        guide().GuideCheck(G::ClickHome);
        guide().GuideCheck(G::ClickExtra);
        guide().GuideCheck(G::ClickRank);
    }
    void ExpectRunning(G step) {
        EXPECT_EQ(guide().CurGuideType(), step);
        EXPECT_TRUE(guide().IsInGuide());
        EXPECT_TRUE(fake.windowOpen);
    }
    FakeWorld fake;
};

TEST_F(Guide, EightStepsInOrderThenOverForGood) {
    BootGuide();
    EXPECT_FALSE(guide().IsGuideOver());
    guide().GuideCheck(G::FirstUnlock);
    ExpectRunning(G::FirstUnlock);
    EXPECT_EQ(guide().GetInWindow(), 1);
    // Task 111 bought.
    End();
    EXPECT_TRUE(LocalSave::GetInt("FirstUnlock", 0) == 1);
    EXPECT_FALSE(fake.windowOpen);
    guide().GuideCheck(G::SecondUnlock);
    ExpectRunning(G::SecondUnlock);
    End();        // task 112
    GainGold(5);  // below every cost: nothing starts
    EXPECT_FALSE(guide().IsInGuide());
    GainGold(20);
    ExpectRunning(G::ClickHome);
    EXPECT_EQ(guide().GetInWindow(), -1);
    ShowList(0);  // tab steps never pause
    ExpectRunning(G::ClickHome);
    End();
    fake.scene = 0;
    guide().GuideCheck(G::FurnitureUnlock);
    ExpectRunning(G::FurnitureUnlock);
    End();  // task 100
    GainGold(60);
    ExpectRunning(G::ClickExtra);
    // ClickRank was checked while this ran...
    EXPECT_EQ(guide().checkGuideList, (std::vector<G>{G::ClickRank}));
    ShowList(4);
    End();
    // ...and is dropped at its end: gold is below the rank cost.
    EXPECT_TRUE(guide().checkGuideList.empty());
    EXPECT_FALSE(guide().IsInGuide());
    guide().GuideCheck(G::ExtraUnlock);
    ExpectRunning(G::ExtraUnlock);
    End();  // supplementary upgrade of task 111
    GainGold(1000);
    ExpectRunning(G::ClickRank);
    ShowList(2);
    End();
    guide().GuideCheck(G::RankUnlock);
    ExpectRunning(G::RankUnlock);
    EXPECT_EQ(LocalSave::GetInt("GuideOver", -1), 0);
    End();  // Rank scene unlocked
    EXPECT_TRUE(guide().IsGuideOver());
    EXPECT_EQ(LocalSave::GetInt("GuideOver", 0), 1);

    Restart();
    GuideMgr::Instance().world = fake.Make();
    EXPECT_TRUE(guide().IsGuideOver());
    guide().GuideCheck(G::FirstUnlock);
    EXPECT_FALSE(guide().IsInGuide());
}

TEST_F(Guide, StepsCheckedWhileOneRunsWaitInTheQueueOncePerStepOnePerEnd) {
    BootGuide();
    guide().GuideCheck(G::FirstUnlock);
    GainGold(2000);  // every condition but the order holds
    // A step left running with gold coming in: the queue does not grow.
    for (int i = 0; i < 100; ++i) GainGold(2000);
    const std::vector<G> queued{G::ClickHome, G::ClickExtra, G::ClickRank};
    EXPECT_EQ(guide().checkGuideList, queued);
    End();
    // ClickHome needs SecondUnlock done: dropped, and only that one entry.
    EXPECT_FALSE(guide().IsInGuide());
    EXPECT_EQ(guide().checkGuideList, std::vector<G>(queued.begin() + 1, queued.end()));
    guide().GuideCheck(G::SecondUnlock);
    ExpectRunning(G::SecondUnlock);
    End();
    // ClickExtra's condition holds now: it starts from the queue.
    ExpectRunning(G::ClickExtra);
    EXPECT_EQ(guide().checkGuideList, (std::vector<G>{G::ClickRank}));
    // Checked again while ClickExtra runs: the others wait once more, behind ClickRank.
    GainGold(2000);
    EXPECT_EQ(guide().checkGuideList, (std::vector<G>{G::ClickRank, G::ClickHome, G::ClickExtra}));
    End();
    ExpectRunning(G::ClickRank);
    End();
    // The next entry is ClickHome, not done yet: it starts.
    ExpectRunning(G::ClickHome);
    End();
    // ClickExtra is done already: dropped without starting anything.
    EXPECT_FALSE(guide().IsInGuide());
    EXPECT_TRUE(guide().checkGuideList.empty());
}

TEST_F(Guide, StartConditionsAndTheTabShortcut) {
    struct Case {
        const char* name;
        std::vector<G> done;  // stored as done before the check
        double gold;
        int scene, list;
        G check;
        G running;               // None: nothing runs
        std::vector<G> nowDone;  // newly stored as done by the check
    };
    const Case cases[] = {
        {"first step needs nothing", {}, 0, 1, 1, G::FirstUnlock, G::FirstUnlock, {}},
        {"second needs the first", {}, 0, 1, 1, G::SecondUnlock, G::None, {}},
        {"a done step never restarts", {G::FirstUnlock}, 0, 1, 1, G::FirstUnlock, G::None, {}},
        {"home tab needs its cost",
         {G::FirstUnlock, G::SecondUnlock},
         9,
         1,
         1,
         G::ClickHome,
         G::None,
         {}},
        {"home tab pointer",
         {G::FirstUnlock, G::SecondUnlock},
         10,
         1,
         1,
         G::ClickHome,
         G::ClickHome,
         {}},
        {"already on the home tab",
         {G::FirstUnlock, G::SecondUnlock},
         10,
         0,
         0,
         G::ClickHome,
         G::FurnitureUnlock,
         {G::ClickHome}},
        {"furniture needs the home scene",
         {G::FirstUnlock, G::SecondUnlock},
         10,
         1,
         0,
         G::FurnitureUnlock,
         G::None,
         {}},
        {"extra needs its list", {G::ClickExtra}, 100, 1, 1, G::ExtraUnlock, G::None, {}},
        {"already on the extra tab",
         {G::SecondUnlock},
         100,
         1,
         4,
         G::ClickExtra,
         G::ExtraUnlock,
         {G::ClickExtra}},
        {"rank tab needs only gold", {}, 1000, 1, 1, G::ClickRank, G::ClickRank, {}},
        {"already on the rank tab", {}, 1000, 1, 2, G::ClickRank, G::RankUnlock, {G::ClickRank}},
        {"on the rank tab without the gold", {}, 999, 1, 2, G::ClickRank, G::None, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        LocalSave::DeleteAll();
        for (G g : c.done) LocalSave::SetInt(GuideTypeName(g), 1);
        fake = FakeWorld{};
        fake.gold = c.gold;
        fake.scene = c.scene;
        fake.list = c.list;
        BootGuide();
        guide().GuideCheck(c.check);
        EXPECT_EQ(guide().IsInGuide(), c.running != G::None);
        EXPECT_EQ(fake.windowOpen, c.running != G::None);
        if (c.running != G::None) {
            EXPECT_EQ(guide().CurGuideType(), c.running);
        }
        for (G g : c.nowDone) EXPECT_TRUE(guide().CheckTheGuideIsOver(g)) << GuideTypeName(g);
        Shutdown();
    }
}

TEST_F(Guide, LookingAtAnotherListPausesThePointer) {
    BootGuide();
    guide().GuideCheck(G::FirstUnlock);
    ShowList(0);
    EXPECT_FALSE(guide().IsInGuide());
    EXPECT_TRUE(guide().isStop);
    EXPECT_FALSE(fake.windowOpen);
    ShowList(2);  // still away: stays paused
    EXPECT_TRUE(guide().isStop);
    ShowList(1);
    ExpectRunning(G::FirstUnlock);
    EXPECT_FALSE(guide().isStop);
    // The message of its own accord pauses it too.
    Send::SendMsg(SendType::StopGuide);
    EXPECT_FALSE(guide().IsInGuide());
    EXPECT_TRUE(guide().isStop);
    ShowList(1);
    ExpectRunning(G::FirstUnlock);
}

TEST_F(Guide, OverOnlyWhenAllEightAreStoredAndItSurvivesRestarts) {
    MakeEngine();
    for (int i = 1; i <= 8; ++i) {
        if (i != 4) LocalSave::SetInt(GuideTypeName(static_cast<G>(i)), 1);
    }
    BootGuide();
    EXPECT_FALSE(guide().IsGuideOver());
    // Steps ended out of order: the missing one decides.
    fake.scene = 0;
    fake.gold = 10;
    fake.list = 0;
    guide().GuideCheck(G::FurnitureUnlock);
    ExpectRunning(G::FurnitureUnlock);
    ShowList(1);  // away from the home list: paused
    EXPECT_FALSE(guide().IsInGuide());
    ShowList(0);
    ExpectRunning(G::FurnitureUnlock);
    Restart();  // in the middle of a step: it was not done, it is not remembered as running
    GuideMgr::Instance().world = fake.Make();
    EXPECT_FALSE(guide().IsInGuide());
    EXPECT_FALSE(guide().IsGuideOver());
    guide().GuideCheck(G::FurnitureUnlock);
    End();
    EXPECT_TRUE(guide().IsGuideOver());
    Restart();
    EXPECT_TRUE(guide().IsGuideOver());
    EXPECT_EQ(LocalSave::GetInt("FurnitureUnlock", 0), 1);
}

}  // namespace
