/*
 * Tests the task model from table to purchase: the prices and income a task gets from its place in
 * its scene, the lock states along a chain, how many levels one click buys, and what a purchase
 * changes in scenes, store and tutorial. A test sets the rows with Tables() and may put saved
 * levels into LocalSave; both must be in place before Load(), which builds the world from them.
 * Purchases go through Buy(), and their effects are read back from the tasks, gold(), msgs,
 * viewCalls and LocalSave. Reload() plays the next start of the game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/WorldFixture.h"
#include "world/BattleSceneInfo.h"
#include "world/ExerciseSceneInfo.h"
#include "world/RankSceneInfo.h"

namespace {

using Tasks = WorldModel;

// Two runs of each scene kind, in the order the table lists them.
std::string CurveTable() {
    // A Support row shares one run with the plain rows of its scene: 112 is an ExerciseSupport row
    // yet takes index 1, between 111 and 113, and 142 follows 141 the same way. The order of the
    // rows matters, because a row put in front would shift the index, and so the price, of those
    // behind it.
    return TaskRow(100, "Home", "Sofa") + TaskRow(101, "Home", "Lamp") +
           TaskRow(111, "Exercise", "Bar") + TaskRow(112, "ExerciseSupport", "Mat") +
           TaskRow(113, "Exercise", "Role1") + TaskRow(141, "Rank", "run") +
           TaskRow(142, "RankSupport", "jump") + TaskRow(150, "Battle", "Ring") +
           TaskRow(151, "Battle", "Bull");
}

TEST_F(Tasks, PriceCurvesFollowTheIndexWithinEachRunOfAScene) {
    Tables(CurveTable());
    Load();
    struct Case {
        int id;
        int index;
        double baseCost, costMul, incomeMul;
    };
    // The Home rows have a zero cost step and a zero income factor, so only their first price
    // varies. The price of 101 is worked out in float and then widened to double: the loop
    // compares exactly, and the same power taken in double could differ in the last digits.
    const Case cases[] = {
        {100, 0, 200, 0, 0},
        {101, 1, static_cast<double>(std::pow(7.0f, 1.9f) + 200.0f), 0,
         0},  // about 240.34, not rounded
        {111, 0, 15, 15, 6},
        {112, 1, 40, 40, 13},
        {113, 2, 104, 104, 31},
        {141, 0, 1500, 1500, 300},
        {142, 1, 4000, 4000, 650},
        {150, 0, 150000, 150000, 15000},
        {151, 1, 400000, 400000, 32500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TaskInfo& t = task(c.id);
        EXPECT_EQ(t.UpgradeIndex, c.index);
        EXPECT_EQ(t.GetUnlockCost(), c.baseCost);
        EXPECT_EQ(t.GetCostMul(), c.costMul);
        EXPECT_EQ(t.GetIncomeMul(), c.incomeMul);
    }
    EXPECT_NEAR(task(101).GetUnlockCost(), 240.34, 0.01);
}

TEST_F(Tasks, PricesAndIncomeGrowWithLevelsAndExtraLevels) {
    Tables(CurveTable());
    LocalSave::SetInt("Task_111_World0_Level", 10);
    LocalSave::SetInt("Task_111_World0_ExtraLevel", 2);
    LocalSave::SetInt("Task_100_World0_Level", 1);
    Load();
    const TaskInfo& bar = task(111);
    // The price of the next level is the first price plus one step per level owned: 15 + 15 * 10 =
    // 165.
    EXPECT_EQ(bar.GetOnceCost(), 15 + 15 * 10);
    // Each extra level adds 5% to the plain income, so two of them turn 6 * 10 = 60 into 66. The
    // tolerance leaves room for the rounding of the factor.
    EXPECT_NEAR(bar.GetIncome(), 6 * 10 * 1.1, 1e-5);
    // At level 10 the first extra level costs 15 + 1500 = 1515, and each one owned adds 15 * 50 =
    // 750, so with two owned the next costs 3015. The unlock price on the following line leaves
    // the owned extra levels out and stays at 1515.
    EXPECT_EQ(bar.GetExtraCost(), 15 + 15 * 100 + 15 * 2 * 50);
    EXPECT_EQ(bar.GetExtraUnlockCost(), 15 + 1500);
    // Furniture has one price at every level and earns nothing.
    EXPECT_EQ(task(100).GetOnceCost(), 200);
    EXPECT_EQ(task(100).GetIncome(), 0);
    // The world's income is the sum of its tasks'.
    EXPECT_DOUBLE_EQ(world().PerSecondIncome, bar.GetIncome());
}

// The arguments are the step between prices, the price of the next level and the gold, in that
// order. With 15, 30 and 135 the sum 7.5x² + 22.5x = 135 has the root x = 3. The result is a
// fraction, such as 3.217 for 150 gold, which the caller still has to cut down to whole levels. A
// step of 0 leaves no quadratic term to divide by, so that case is a plain division.
TEST_F(Tasks, ClosedFormCountMatchesTheSummedPrices) {
    // a + (a+d) + ... over x levels equals s.
    EXPECT_DOUBLE_EQ(TaskInfo::GetCurMoneyMaxUpgradeCount(15, 30, 30 + 45 + 60), 3.0);
    EXPECT_NEAR(TaskInfo::GetCurMoneyMaxUpgradeCount(15, 30, 150), 3.217, 0.001);
    // A constant price: s / a levels.
    EXPECT_DOUBLE_EQ(TaskInfo::GetCurMoneyMaxUpgradeCount(0, 200, 700), 3.5);
}

TEST_F(Tasks, OneClickBuysTheStepCappedByLevelCapAndGold) {
    // The sixth argument of TaskRow is the level cap. It is 20 for the exercise task, so at level
    // 16 a x10 click can buy only four levels, and 10 for the furniture, where gold rather than
    // the cap sets the limit.
    Tables(TaskRow(111, "Exercise", "Bar", false, 0, 20) +
           TaskRow(100, "Home", "Sofa", false, 0, 10));
    Load();
    struct Case {
        const char* what;
        int id, level, step;
        double gold;
        // The count is at least 1, even with no gold or at the cap, so there is a price to show. A
        // count of 1 therefore doesn't mean that the level can be paid for.
        int count;
        double cost;
    };
    // Task 111 costs 15 + 15 * level; three levels from level 1 cost 30 + 45 + 60.
    const Case cases[] = {
        {"the unlock is one level", 111, 0, 100, 1e9, 1, 15},
        {"the unlock with no gold", 111, 0, 1, 0, 1, 15},
        {"x1 with plenty", 111, 1, 1, 1e9, 1, 30},
        {"x100, gold for 3.x levels", 111, 1, 100, 150, 3, 135},
        {"x100, gold for exactly 3", 111, 1, 100, 135, 3, 135},
        {"x100, one short of 3", 111, 1, 100, 134, 2, 75},
        {"x10 four below the cap", 111, 16, 10, 1e9, 4, 255 + 270 + 285 + 300},
        {"x10 at the cap", 111, 20, 10, 1e9, 1, 315},
        {"unaffordable shows one level", 111, 5, 100, 10, 1, 90},
        {"negative gold", 111, 5, 10, -50, 1, 90},
        {"x10 furniture, gold for 3.5", 100, 1, 10, 700, 3, 600},
        {"x10 furniture, no gold", 100, 1, 10, 0, 1, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TaskInfo& t = task(c.id);
        // Writing the level directly puts the task at any point of its range without buying the
        // way there. Refresh() has to follow before a count or a price is read.
        t.Level = c.level;
        t.Refresh();
        // The step can only be moved on through its cycle of 1, 10 and 100, and it carries over
        // from the case before. The loop below ends because each case uses one of these three
        // values; another value in the table would keep it running for good.
        TaskMgr& mgr = world().GetTaskMgr();
        while (mgr.GetCurUpgradeCount() != c.step) mgr.AddUpgradeCount();
        // Gold is part of the result: at level 1 with the step at 100, 135 gold pays for 30 + 45 +
        // 60 and gives 3, while 134 stops after 30 + 45 and gives 2 for 75.
        CurrencyMgr::Instance().SetGold(c.gold);
        EXPECT_EQ(t.GetUpgradeUpCount(), c.count);
        EXPECT_DOUBLE_EQ(t.GetCost(), c.cost);
    }
}

// Compares the count from the closed formula with a plain loop that adds one price after another.
// The danger lies in rounding where a purse exactly equals a sum: a root of 2.9999 cut down to 2
// would sell one level too few, and one rounded up would sell a level the gold doesn't cover.
TEST_F(Tasks, TheClosedFormAgreesWithAddingUpPricesLevelByLevel) {
    Tables(CurveTable() + TaskRow(114, "Exercise", "Gloves", false, 0, 5000) +
           TaskRow(143, "Rank", "swim", false, 0, 5000) +
           TaskRow(152, "Battle", "Dojo", false, 0, 5000));
    Load();
    TaskMgr& mgr = world().GetTaskMgr();
    while (mgr.GetCurUpgradeCount() != 100) mgr.AddUpgradeCount();
    for (int id : {114, 143, 152}) {
        TaskInfo& t = task(id);
        // The cap of these rows is 5000, so from level 4950 only 50 levels are left and the cap is
        // reached before the step of 100. At the lower levels the step or the gold is the limit.
        for (int level : {1, 7, 250, 4950}) {
            t.Level = level;
            t.Refresh();
            const double a = t.GetOnceCost(), d = t.GetCostMul();
            // Purses right at and just below every summed price, and a coarse
            // sweep from nothing to a little over 100 levels' worth.
            std::vector<double> purses;
            // The sum of x prices is a * x + d * (x - 1) * x / 2; for a = 30, d = 15 and x = 3
            // that is 90 + 45 = 135. Going to 101 includes a purse that would pay for one level
            // more than the step allows, where the count must stay at 100.
            for (int x = 1; x <= 101; ++x) {
                const double price = a * x + d * (x - 1) * x / 2;
                purses.insert(purses.end(), {price, price - 1});
            }
            // The cost of 100 levels plus one more first price, so the sweep ends a little beyond
            // the largest purchase. Its stride is rounded down to a whole number, so top has to be
            // at least 997: below that the stride would be 0 and the loop would never end.
            const double top = a * 100 + d * 100 * 99 / 2 + a;
            for (double p = 0; p <= top; p += std::floor(top / 997)) purses.push_back(p);
            for (double purse : purses) {
                CurrencyMgr::Instance().SetGold(purse);
                // The reference count stops at whichever comes first: the step of 100, the cap, or
                // a price that no longer fits. It reads gold() back instead of using purse, so
                // both sides start from the amount that the currency manager reports. In the sum,
                // n++ prices the level with the old n before counting it.
                int n = 0;
                double sum = 0;
                while (n < 100 && n < 5000 - level && sum + a + d * n <= gold()) sum += a + d * n++;
                SCOPED_TRACE(testing::Message() << id << " level " << level << " gold " << gold());
                // With too little gold for one level the loop gives 0, but the task still offers
                // one, hence the maximum. ASSERT ends the test at the first mismatch, as one error
                // would otherwise repeat for a large part of the purses.
                ASSERT_EQ(t.GetUpgradeUpCount(), std::max(1, n));
                // When nothing is affordable, the task shows the price of one level while sum is
                // 0, so the two can only be compared after at least one level.
                if (n > 0) {
                    ASSERT_EQ(t.GetCost(), sum);
                }
            }
        }
    }
}

TEST_F(Tasks, TheStepCyclesAndStartsAtOneOnEveryLoad) {
    Tables(CurveTable());
    Load();
    TaskMgr& mgr = world().GetTaskMgr();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(mgr.GetCurUpgradeCount());
        mgr.AddUpgradeCount();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 100, 1}));
    // The four steps of the loop leave the value at 10, and this one moves it to 100. The 1 read
    // after Reload() can therefore only be a fresh start, not a leftover.
    mgr.AddUpgradeCount();
    EXPECT_EQ(Reload().GetTaskMgr().GetCurUpgradeCount(), 1);
}

// A chain of five exercise tasks; the second needs the sofa at level 2.
std::string ChainTable() {
    // The eighth argument is the precondition, written as [task id-level]. Task 112 waits for task
    // 100, which sits in the Home list, so its lock depends on a purchase outside its own chain.
    return TaskRow(100, "Home", "Sofa", false, 0, 5) + TaskRow(111, "Exercise", "A") +
           TaskRow(112, "ExerciseSupport", "B", false, 0, 100, 0, "[100-2]") +
           TaskRow(113, "Exercise", "C") + TaskRow(114, "Exercise", "D") +
           TaskRow(116, "Exercise", "E");
}

TEST_F(Tasks, LockStatesPreviewTheNextTasksOfAChain) {
    Tables(ChainTable());
    LocalSave::SetInt("Task_111_World0_Level", 1);
    LocalSave::SetInt("Task_100_World0_Level", 1);
    Load(1e6);
    // The tasks are looked up by id on every call, so the same lambda can also be used after
    // Reload() without holding on to pointers from before it.
    auto states = [&] {
        std::vector<TaskState> s;
        for (int id : {111, 112, 113, 114, 116}) s.push_back(task(id).State);
        return s;
    };
    using S = TaskState;
    EXPECT_EQ(states(), (std::vector<S>{S::Unlock, S::Lock_Show1, S::Lock_Show2, S::Lock_CantShow,
                                        S::Lock_CantShow}));
    EXPECT_FALSE(task(112).ConditionIsComplete(0));

    // Meeting the precondition in another list shows at once, with the
    // previews behind it, without waiting for a purchase in this list.
    msgs.Listen<SendType::RefreshUpgradeStateView>();
    // The sofa goes from level 1 to 2, which is the level that [100-2] asks for. Tasks 112, 113
    // and 114 each move up one state; 111 is already unlocked and 116 stays hidden, which makes
    // three messages, the first of them for 112.
    ASSERT_TRUE(Buy(100));
    EXPECT_EQ(task(100).Level, 2);
    EXPECT_TRUE(task(112).ConditionIsComplete(0));
    EXPECT_EQ(states(), (std::vector<S>{S::Unlock, S::Lock_CanUnlock, S::Lock_Show1, S::Lock_Show2,
                                        S::Lock_CantShow}));
    // One message per task whose state changed.
    ASSERT_EQ(msgs.Count(SendType::RefreshUpgradeStateView), 3);
    EXPECT_EQ(std::any_cast<TaskInfo*>(msgs.Args(SendType::RefreshUpgradeStateView, 0)[0]),
              &task(112));
    msgs.Clear();
    // Task 111 was already owned, so a further level changes no state in the chain and must send
    // no state message.
    ASSERT_TRUE(Buy(111));
    EXPECT_EQ(msgs.Count(SendType::RefreshUpgradeStateView), 0);

    ASSERT_TRUE(Buy(112));
    EXPECT_EQ(states(), (std::vector<S>{S::Unlock, S::Unlock, S::Lock_CanUnlock, S::Lock_Show1,
                                        S::Lock_Show2}));
    // At the next start the same states come back from the store.
    Reload();
    EXPECT_EQ(states(), (std::vector<S>{S::Unlock, S::Unlock, S::Lock_CanUnlock, S::Lock_Show1,
                                        S::Lock_Show2}));
}

TEST_F(Tasks, MalformedPreconditionsAreReportedNamingTheTask) {
    struct Case {
        const char* pre;
        const char* message;
    };
    // The message quotes only the part at fault: of [111-1]+[111-2] it names [111-2], the second
    // mention of task 111.
    const Case cases[] = {
        {"[999-1]", "Task 112: precondition \"[999-1]\" names no task"},
        {"[111-1]+[111-2]", "Task 112: precondition \"[111-2]\" names a task twice"},
        {"[111]", "Task 112: precondition \"[111]\" has no required level"},
        {"[abc-x]", "Task 112: precondition \"[abc-x]\" is not a task id and a level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pre);
        Tables(TaskRow(111, "Exercise", "A") +
               TaskRow(112, "Exercise", "B", false, 0, 100, 0, c.pre));
        log().Clear();
        // Only the first case finds no world manager and has to create the world; the later ones
        // rebuild it with the new table. The log is cleared just before, so a message from the
        // previous case can't satisfy the check.
        if (WorldMgr::HasInstance())
            Reload();
        else
            Load();
        EXPECT_TRUE(log().Contains(eng::LogLevel::Error, c.message));
    }
    // The good part of a precondition still counts.
    Tables(TaskRow(111, "Exercise", "A") +
           TaskRow(112, "Exercise", "B", false, 0, 100, 0, "[111-1]+[999-1]"));
    Reload();
    // The parts are judged one by one: [999-1] is dropped and [111-1] stays, so the task still
    // waits for level 1 of task 111 instead of losing its lock altogether.
    EXPECT_EQ(task(112).Conditions().size(), 1u);
    EXPECT_EQ(task(112).ConditionLevel(&task(111)), 1);
}

TEST_F(Tasks, FirstLevelUnlocksPaysAndTellsTheScenes) {
    Tables(CurveTable());
    Load(1000);
    // Listening starts after Load(), so the list compared below holds nothing but the messages of
    // the purchase. It is compared as a whole, which makes the order part of the test: the gold is
    // taken before the first state message, and the income text comes last.
    msgs.Listen<SendType::RefreshUpgradeStateView, SendType::AddExtraTaskView,
                SendType::ExerciseUnlock, SendType::RefreshTipName,
                SendType::RefreshUpgradeViewCondition, SendType::RefreshIncomeText,
                SendType::GoldChange>();
    ASSERT_TRUE(Buy(111));
    using T = SendType;
    // The next two tasks of the list move up one state each.
    EXPECT_EQ(msgs.Types(),
              (std::vector<T>{T::GoldChange, T::RefreshUpgradeStateView, T::AddExtraTaskView,
                              T::ExerciseUnlock, T::RefreshTipName, T::RefreshUpgradeStateView,
                              T::RefreshUpgradeStateView, T::RefreshUpgradeViewCondition,
                              T::RefreshIncomeText}));
    EXPECT_EQ(std::any_cast<std::string>(msgs.Args(T::ExerciseUnlock)[0]), "Bar");
    EXPECT_EQ(gold(), 985);
    EXPECT_EQ(task(111).State, TaskState::Unlock);
    EXPECT_EQ(task(111).GetOnceCost(), 30);
    EXPECT_EQ(world().PerSecondIncome, 6);
    EXPECT_EQ(LocalSave::GetInt("Task_111_World0_Level", 0), 1);
    EXPECT_EQ(LocalSave::GetInt("TaskMgr_World0_CurExercistTask", 0), 111);
    EXPECT_EQ(world().GetTaskMgr().CurExerciseTask(), &task(111));
    const auto* extra = world().GetTaskMgr().GetTaskList(UpgradeType::Supplementary);
    EXPECT_EQ(*extra, (std::vector<TaskInfo*>{&task(111)}));
    EXPECT_EQ(viewCalls, (std::vector<std::string>{"Exercise.PlayUpgradeFx()"}));

    // Later levels: no unlock, the income grows by the difference.
    msgs.Clear();
    // The second level raises the income from 6 to 12. Messages tied to the unlock must not come
    // again, or the extra list would be told of the same task twice.
    ASSERT_TRUE(Buy(111));
    EXPECT_EQ(msgs.Count(T::RefreshTipName), 0);
    EXPECT_EQ(msgs.Count(T::AddExtraTaskView), 0);
    EXPECT_EQ(world().PerSecondIncome, 12);
}

TEST_F(Tasks, FurnitureNeverJoinsTheExtraListOrAddsIncome) {
    Tables(TaskRow(100, "Home", "Sofa", false, 0, 1, 2.5f) + TaskRow(111, "Exercise", "Bar"));
    Load(1000);
    msgs.Listen<SendType::FurnitureUnlock, SendType::CheckCameraOffset,
                SendType::AddExtraTaskView>();
    ASSERT_TRUE(Buy(100));
    EXPECT_EQ(std::any_cast<std::string>(msgs.Args(SendType::FurnitureUnlock)[0]), "Sofa");
    EXPECT_EQ(msgs.Count(SendType::CheckCameraOffset), 1);
    EXPECT_EQ(msgs.Count(SendType::AddExtraTaskView), 0);
    EXPECT_EQ(world().PerSecondIncome, 0);
    // Unlike an exercise purchase, furniture triggers no PlayUpgradeFx() or other call on the
    // scene views.
    EXPECT_TRUE(viewCalls.empty());
    EXPECT_EQ(gold(), 800);
}

TEST_F(Tasks, FixedTaskIdsDriveTheirScenes) {
    Tables(TaskRow(111, "Exercise", "Bar", true, 1) + TaskRow(113, "Exercise", "Role2") +
           TaskRow(115, "Exercise", "Bike") + TaskRow(117, "Exercise", "Body") +
           TaskRow(119, "ExerciseSupport", "Squat") + TaskRow(121, "ExerciseSupport", "Poster") +
           TaskRow(141, "Rank", "run", false, 2) + TaskRow(142, "RankSupport", "lift", false, 1) +
           TaskRow(148, "Battle", "Bull") + TaskRow(150, "Battle", "Beach", true, 1, 100, 1.5f));
    Load(1e9);
    // Only index 2 holds a node. Task 141 asks for stand 2 and the character is moved there; task
    // 142 asks for stand 1, which is null, so PosID() changes but SetCharacterPos is not called.
    view->scenes[2]->stands = {nullptr, nullptr, engine().scenes().active().CreateRoot("Stand2")};
    msgs.Listen<SendType::ShowRate, SendType::SetPlayerIndex, SendType::SetCurSelectColor,
                SendType::SetActionScene, SendType::RefreshSceneLevel, SendType::SelectSceneChange,
                SendType::ShowCow, SendType::BattleUnlock, SendType::CheckCameraOffset,
                SendType::SetPlayer>();
    auto* exercise = dynamic_cast<ExerciseSceneInfo*>(world().GetSceneInfo(UpgradeType::Exercise));
    auto* rank = dynamic_cast<RankSceneInfo*>(world().GetSceneInfo(UpgradeType::Rank));
    auto* battle = world().GetBattleInfo();
    using T = SendType;

    // Changing scene: the exercise scene moves to the task's level.
    ASSERT_TRUE(Buy(111));
    EXPECT_EQ(exercise->SceneLevel(), 1);
    EXPECT_EQ(LocalSave::GetInt("Scene_Exercise_World0_SceneLevel", 0), 1);
    EXPECT_EQ(msgs.Count(T::RefreshSceneLevel), 1);
    EXPECT_EQ(std::any_cast<UpgradeType>(msgs.Args(T::SetActionScene)[0]), UpgradeType::Exercise);

    // Equipment: worn by the character, remembered by the world.
    msgs.Clear();
    viewCalls.clear();
    // The name ends up in four places that have to agree: the scene, the world and one store entry
    // for each of them. The scene's entry has a key ending in PLAYER_INDEX but holds a name, not a
    // number.
    ASSERT_TRUE(Buy(113));
    EXPECT_EQ(exercise->PlayerName(), "Role2");
    EXPECT_EQ(world().CurPlayerName, "Role2");
    EXPECT_EQ(LocalSave::GetString("World0", ""), "Role2");
    EXPECT_EQ(LocalSave::GetString("Scene_Exercise_World0_PLAYER_INDEX", ""), "Role2");
    EXPECT_EQ(msgs.Count(T::SetCurSelectColor), 1);
    EXPECT_EQ(msgs.Count(T::SetPlayer), 1);
    EXPECT_EQ(viewCalls,
              (std::vector<std::string>{"Exercise.SetPlayer(Role2)", "Exercise.PlayUpgradeFx()"}));

    // The rating prompt and the second body.
    ASSERT_TRUE(Buy(115));
    EXPECT_EQ(msgs.Count(T::ShowRate), 1);
    ASSERT_TRUE(Buy(117));
    EXPECT_EQ(world().PlayerIndex(), 2);
    // This key has no underscore after World0 and holds the number of the body. It is a different
    // entry from the plain World0 key, which holds the name of the equipment.
    EXPECT_EQ(LocalSave::GetInt("World0PLAYER_INDEX", 0), 2);

    // Exercises and decorations.
    viewCalls.clear();
    ASSERT_TRUE(Buy(119));
    ASSERT_TRUE(Buy(121));
    EXPECT_EQ(exercise->ActionName(), "Squat");
    EXPECT_EQ(exercise->UnlockItems(), (std::vector<std::string>{"Poster"}));
    EXPECT_EQ(viewCalls, (std::vector<std::string>{
                             "Exercise.SetCharacterAnim(Squat)", "Exercise.PlayUpgradeFx()",
                             "Exercise.SetItems(Poster)", "Exercise.PlayUpgradeFx()"}));
    // The current exercise task is the last one bought in the list, and decorations count too, so
    // the poster replaces the squat.
    EXPECT_EQ(world().GetTaskMgr().CurExerciseTask(), &task(121));

    // Rank: action, tool and stand; the scene moves to the last owned task's level.
    viewCalls.clear();
    msgs.Clear();
    ASSERT_TRUE(Buy(141));
    EXPECT_EQ(rank->ActionName(), "run");
    EXPECT_EQ(rank->PosID(), 2);
    EXPECT_EQ(rank->SceneLevel(), 2);
    EXPECT_EQ(LocalSave::GetInt("TaskMgr_World0_CurRankTask", 0), 141);
    EXPECT_EQ(viewCalls, (std::vector<std::string>{
                             "Rank.SetScene()", "Rank.SetCharacterAnim(run)", "Rank.ShowTool(run)",
                             "Rank.SetCharacterPos(stand)", "Rank.PlayUpgradeFx()"}));
    // A stand the scene does not have leaves the character where it is.
    viewCalls.clear();
    ASSERT_TRUE(Buy(142));
    EXPECT_EQ(rank->PosID(), 1);
    EXPECT_EQ(rank->SceneLevel(), 1);
    EXPECT_EQ(viewCalls, (std::vector<std::string>{"Rank.SetCharacterAnim(lift)",
                                                   "Rank.ShowTool(lift)", "Rank.SetScene()"}));

    // Battle: an opponent, then a place that changes the scene.
    msgs.Clear();
    ASSERT_TRUE(Buy(148));
    EXPECT_EQ(battle->PlayerName(), "Bull");
    EXPECT_EQ(battle->CowName(), "Bull");
    EXPECT_EQ(msgs.Count(T::ShowCow), 1);
    EXPECT_EQ(std::any_cast<std::string>(msgs.Args(T::BattleUnlock)[0]), "Bull");
    msgs.Clear();
    // Unlike the opponent before it, this row has the scene change flag set with level 1, so the
    // battle scene moves to level 1 as well as taking the place name.
    ASSERT_TRUE(Buy(150));
    EXPECT_EQ(battle->PlaceName(), "Beach");
    EXPECT_EQ(LocalSave::GetString("Scene_Battle_World0_PLACE_NAME", ""), "Beach");
    EXPECT_EQ(battle->SceneLevel(), 1);
    EXPECT_EQ(msgs.Count(T::CheckCameraOffset), 1);
    EXPECT_EQ(LocalSave::GetInt("TaskMgr_World0_CurBattleTask", 0), 150);
}

TEST_F(Tasks, TutorialStepsEndOnTheirPurchases) {
    Tables(TaskRow(100, "Home", "Sofa") + TaskRow(111, "Exercise", "Bar") +
           TaskRow(112, "ExerciseSupport", "Mat"));
    Load(1e6);
    GuideMgr& guide = GuideMgr::Instance();
    auto* exercise = dynamic_cast<ExerciseSceneInfo*>(world().GetSceneInfo(UpgradeType::Exercise));
    // Outside the tutorial the hall stays as it was.
    EXPECT_FALSE(exercise->UnlockScene());

    guide.GuideCheck(GuideType::FirstUnlock);
    ASSERT_TRUE(guide.IsInGuide());
    // One purchase does two things here: it ends the first step and starts the second at once, so
    // IsInGuide() stays true in between. Only the purchase of 112 ends the tutorial.
    ASSERT_TRUE(Buy(111));
    // The first purchase opens the hall and the tutorial moves on.
    EXPECT_TRUE(exercise->UnlockScene());
    EXPECT_TRUE(LocalSave::GetBool("Scene_Exercise_World0_UNLOCK_SCENE", false));
    EXPECT_EQ(guide.CurGuideType(), GuideType::SecondUnlock);
    EXPECT_TRUE(guide.IsInGuide());
    ASSERT_TRUE(Buy(112));
    EXPECT_FALSE(guide.IsInGuide());
    EXPECT_TRUE(guide.CheckTheGuideIsOver(GuideType::SecondUnlock));
}

TEST_F(Tasks, FiveExtraLevelsAddAQuarterOfTheIncome) {
    Tables(TaskRow(111, "Exercise", "Bar"));
    LocalSave::SetInt("Task_111_World0_Level", 10);
    Load();
    TaskInfo& bar = task(111);
    EXPECT_EQ(world().PerSecondIncome, 60);
    std::vector<double> costs;
    // Six rounds for a limit of five: the last call finds the task at its maximum and must leave
    // ExtraLevel at 5. The prices rise by 750 each time, and the sixth, 5265, is only read, never
    // reached as a level.
    for (int i = 0; i < 6; ++i) {
        costs.push_back(bar.GetExtraCost());
        bar.UpgradeExtra();
    }
    EXPECT_EQ(costs, (std::vector<double>{1515, 2265, 3015, 3765, 4515, 5265}));
    EXPECT_EQ(bar.ExtraLevel, 5);
    EXPECT_TRUE(bar.ExtraIsMax());
    EXPECT_FLOAT_EQ(bar.GetExtraProgress(), 1.0f);
    EXPECT_DOUBLE_EQ(bar.GetIncome(), 75);
    // Five extra levels at 5% each turn 60 into 75. The world's total is changed step by step and
    // may gather rounding errors, so it gets a tolerance; after Reload() it is checked more
    // tightly.
    EXPECT_NEAR(world().PerSecondIncome, 75, 1e-9);
    EXPECT_EQ(LocalSave::GetInt("Task_111_World0_ExtraLevel", 0), 5);
    EXPECT_DOUBLE_EQ(Reload().PerSecondIncome, 75);
}

}  // namespace

namespace {

// Prices grow with the place in the scene: far enough down a long table they
// overflow single precision. Such tasks are out of reach; nothing turns NaN.
TEST_F(Tasks, TasksWhosePricesOverflowAreOutOfReachAndNothingBecomesNaN) {
    std::string rows;
    for (int i = 0; i < 30; ++i) rows += TaskRow(1000 + i, "Home", "Sofa");
    for (int i = 0; i < 120; ++i) rows += TaskRow(2000 + i, "Exercise", "Bar");
    for (int i = 0; i < 120; ++i) rows += TaskRow(3000 + i, "Battle", "Ring");
    Tables(rows);
    // Levels already bought, as a save of a longer table might hold them.
    for (int id : {1029, 2119, 3119})
        LocalSave::SetInt("Task_" + std::to_string(id) + "_World0_Level", 5);
    // Task 2000 is first in its scene and earns 6 * 3 = 18 a second. It keeps the world's income
    // above zero, so the check further down would notice if the tasks out of reach spoiled the
    // sum.
    LocalSave::SetInt("Task_2000_World0_Level", 3);
    // Even this much gold is below the largest double, which stands in for an overflowed price, so
    // such a task can't be bought with it.
    Load(1e300);
    auto logged = [&](const std::string& start) {
        int n = 0;
        for (const auto& e : log().entries) n += e.message.starts_with(start);
        return n;
    };
    for (int id : {1029, 2119, 3119}) {
        SCOPED_TRACE(id);
        const TaskInfo& t = task(id);
        EXPECT_EQ(t.GetUnlockCost(), std::numeric_limits<double>::max());
        EXPECT_EQ(t.GetIncomeMul(), 0.0);
        EXPECT_TRUE(std::isfinite(t.GetCost()));
    }
    // One line per scene, naming the first task out of reach.
    EXPECT_EQ(logged("Task 1024: price overflows to infinity at place 25 of its scene"), 1);
    // The prefix matches every Home task from 1000 to 1029, so a count of 1 shows that 1025 to
    // 1029, which lie beyond the first overflow, add no lines of their own.
    EXPECT_EQ(logged("Task 10"), 1);
    // The first tasks keep their prices.
    EXPECT_EQ(task(2000).GetUnlockCost(), 15);
    EXPECT_TRUE(std::isfinite(world().PerSecondIncome));
    EXPECT_GT(world().PerSecondIncome, 0.0);
    // Two seconds let the income be paid into the gold, where an infinite or NaN amount would show
    // up.
    Step(2.0);
    EXPECT_TRUE(std::isfinite(gold()));
    EXPECT_FALSE(log().Contains("NaN"));
}

}  // namespace
