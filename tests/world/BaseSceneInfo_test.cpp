/*
 * Builds a world from a small task table and stored keys, then changes it through scene setters or
 * bus messages and checks three results: the scene objects, the calls recorded by the fake view
 * and the values in LocalSave. The order matters: the table and any stored values come before
 * Load, which reads them. Listening starts before Load only where messages sent during loading are
 * to be counted, and otherwise after it. Reload shows what was really saved.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"
#include "world/BattleSceneInfo.h"
#include "world/ExerciseSceneInfo.h"
#include "world/RankSceneInfo.h"

namespace {

using Scenes = WorldModel;

// One task for each of the four scenes, in the order of the scene indexes used in the tests: Home
// 0, Exercise 1, Rank 2, Battle 3. The ids are used again by Buy, task and the Task_ keys.
std::string SceneTable() {
    return TaskRow(100, "Home", "Sofa") + TaskRow(111, "Exercise", "Bar") +
           TaskRow(141, "Rank", "run") + TaskRow(150, "Battle", "Beach");
}

// The cast is to a reference, so a scene of another type throws std::bad_cast and fails the test
// at once instead of letting it read a wrong object.
ExerciseSceneInfo& Exercise(WorldInfo& w) {
    return dynamic_cast<ExerciseSceneInfo&>(*w.GetSceneInfo(UpgradeType::Exercise));
}
RankSceneInfo& Rank(WorldInfo& w) {
    return dynamic_cast<RankSceneInfo&>(*w.GetSceneInfo(UpgradeType::Rank));
}

TEST_F(Scenes, AFreshWorldHasItsDefaults) {
    Tables(SceneTable());
    // Listening has to start before Load, because SetPlayer is sent while the world is being
    // loaded.
    msgs.Listen<SendType::SetPlayer>();
    WorldInfo& w = Load();
    ASSERT_EQ(w.SceneCount(), 4);
    // Both arrays are indexed by scene: Home and Exercise start open at no cost, Rank and Battle
    // start locked with a price.
    const bool unlocked[] = {true, true, false, false};
    const double unlockCost[] = {0, 0, 100000, 1e8};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.GetSceneInfo(i)->IsUnlock(), unlocked[i]);
        EXPECT_EQ(w.GetSceneInfo(i)->SceneLevel(), 0);
        EXPECT_EQ(w.GetSceneInfo(i)->GetUnlockCost(), unlockCost[i]);
    }
    EXPECT_EQ(Exercise(w).ActionName(), "Idle");
    EXPECT_EQ(Exercise(w).PlayerName(), "Role0");
    EXPECT_TRUE(Exercise(w).UnlockItems().empty());
    EXPECT_FALSE(Exercise(w).UnlockScene());
    // The comparison is case sensitive: this default is "idle", while the exercise scene's is
    // "Idle".
    EXPECT_EQ(Rank(w).ActionName(), "idle");
    EXPECT_EQ(Rank(w).PosID(), 0);
    EXPECT_EQ(w.GetBattleInfo()->PlayerName(), "default");
    EXPECT_EQ(w.GetBattleInfo()->CowName(), "default");
    EXPECT_EQ(w.GetBattleInfo()->PlaceName(), "Rail");
    EXPECT_EQ(w.CurInSceneIndex, 1);
    EXPECT_EQ(w.CurSelectIndex, 1);
    EXPECT_EQ(w.CurPlayerName, "Role0");
    EXPECT_EQ(w.PlayerIndex(), 1);
    // This number goes into the save keys: 0 gives World0, and after ToNextWorld 1 gives World1.
    EXPECT_EQ(WorldMgr::Instance().GetRinne(), 0);
    // The exercise scene asks the character to re-read its equipment.
    EXPECT_EQ(msgs.Count(SendType::SetPlayer), 1);
    // Only the two open scenes write their flag; the world keys wait for a change.
    EXPECT_TRUE(LocalSave::GetBool("Scene_Home_World0_Unlock", false));
    EXPECT_TRUE(LocalSave::GetBool("Scene_Exercise_World0_Unlock", false));
    EXPECT_FALSE(LocalSave::HasKey("Scene_Rank_World0_Unlock"));
    EXPECT_FALSE(LocalSave::HasKey("World0"));
    // The fallback is -1, so a result of 0 proves that the key was written.
    EXPECT_EQ(LocalSave::GetInt("CurSelectWorld", -1), 0);
}

TEST_F(Scenes, StoredStateComesBack) {
    Tables(SceneTable());
    // Scene keys are made of the scene's name, the world and the field. The stored values differ
    // from the defaults, for example level 2 against 0, so a scene that ignored its keys would
    // fail.
    LocalSave::SetInt("Scene_Rank_World0_SceneLevel", 2);
    LocalSave::SetBool("Scene_Rank_World0_Unlock", true);
    LocalSave::SetString("Scene_Rank_World0_ACTION_INDEX", "lift");
    LocalSave::SetInt("Scene_Rank_World0_POS_INDEX", 3);
    LocalSave::SetString("Scene_Exercise_World0_ACTION_INDEX", "Squat");
    LocalSave::SetList<std::string>("Scene_Exercise_World0_UNLOCK_ITEMS", {"Poster", "Plant"});
    LocalSave::SetString("Scene_Battle_World0_PLAYER_INDEX", "Bull");
    // The world's own keys look different: the character's name is under the bare world key, and
    // the index key joins on without an underscore.
    LocalSave::SetString("World0", "Role3");
    LocalSave::SetInt("World0PLAYER_INDEX", 2);
    WorldInfo& w = Load();
    EXPECT_TRUE(Rank(w).IsUnlock());
    EXPECT_EQ(Rank(w).SceneLevel(), 2);
    EXPECT_EQ(Rank(w).ActionName(), "lift");
    EXPECT_EQ(Rank(w).PosID(), 3);
    EXPECT_EQ(Exercise(w).ActionName(), "Squat");
    EXPECT_EQ(Exercise(w).UnlockItems(), (std::vector<std::string>{"Poster", "Plant"}));
    EXPECT_EQ(w.GetBattleInfo()->PlayerName(), "Bull");
    EXPECT_EQ(w.CurPlayerName, "Role3");
    EXPECT_EQ(w.PlayerIndex(), 2);
}

TEST_F(Scenes, RepeatedValuesAreStoredAndDrawnOnce) {
    Tables(SceneTable());
    WorldInfo& w = Load();
    // Listening starts after Load, so messages sent during loading are not counted.
    msgs.Listen<SendType::SelectSceneChange, SendType::ShowCow, SendType::CurGuideOver>();
    Exercise(w).SetActionName("Squat");
    Exercise(w).SetActionName("Squat");
    Exercise(w).SetPlayerName("Role1");
    Exercise(w).SetPlayerName("Role1");
    w.GetBattleInfo()->SetPlayerName("Bull");
    w.GetBattleInfo()->SetPlayerName("Bull");
    Rank(w).SetActionName("run");
    Rank(w).SetActionName("run");
    w.GetSceneInfo(UpgradeType::Home)->SetScene(0);  // already there
    w.GetSceneInfo(UpgradeType::Home)->SetScene(1);
    // Decorations may repeat.
    Exercise(w).AddUnlockItems("Poster");
    Exercise(w).AddUnlockItems("Poster");
    // Seven changes take effect: four names set twice but applied once, one scene level and two
    // posters. They make eight calls, because a rank action sets both the animation and the tool.
    EXPECT_EQ(viewCalls, (std::vector<std::string>{
                             "Exercise.SetCharacterAnim(Squat)", "Exercise.SetPlayer(Role1)",
                             "Battle.SetPlayer(Bull)", "Rank.SetCharacterAnim(run)",
                             "Rank.ShowTool(run)", "Home.SetScene()", "Exercise.SetItems(Poster)",
                             "Exercise.SetItems(Poster,Poster)"}));
    EXPECT_EQ(msgs.Count(SendType::SelectSceneChange), 1);
    EXPECT_EQ(msgs.Count(SendType::ShowCow), 1);
    EXPECT_EQ(LocalSave::GetList<std::string>("Scene_Exercise_World0_UNLOCK_ITEMS"),
              (std::vector<std::string>{"Poster", "Poster"}));
    EXPECT_EQ(LocalSave::GetInt("Scene_Home_World0_SceneLevel", 0), 1);

    // Opening the rank stage outside the tutorial says nothing and lasts.
    Rank(w).Unlock();
    EXPECT_EQ(msgs.Count(SendType::CurGuideOver), 0);
    // Reload reads the state back from storage, so this fails if Unlock only changed the object in
    // memory.
    EXPECT_TRUE(Reload().GetSceneInfo(UpgradeType::Rank)->IsUnlock());
}

TEST_F(Scenes, TurningToASceneOpensItOrOffersItsUnlock) {
    Tables(SceneTable());
    WorldInfo& w = Load();
    msgs.Listen<SendType::ResetSceneCenter, SendType::SelectSceneChange,
                SendType::SelectUpgradeViewChange, SendType::ToDefaultScene>();
    struct Case {
        int scene;
        bool promptFor;  // the unlock window shows this scene afterwards
        std::vector<std::string> calls;
    };
    // The cases run in this order and build on each other, starting with scene 1 in view. Moving
    // one changes what the next one starts from.
    const Case cases[] = {
        {1, false, {}},  // already in view: nothing at all
        {2, true, {}},   // locked: the unlock window, not the rank stage's action
        {0, false, {}},
        {1,
         false,
         {"Exercise.SetPlayer(Role0)", "Exercise.SetItems()", "Exercise.SetCharacterAnim(Idle)",
          "Exercise.SetInitExercise(false)"}},
    };
    int changes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        viewCalls.clear();
        // Has to be worked out before the message, which changes CurInSceneIndex. Over the four
        // cases changes goes 0, 1, 2, 3, since the first one does not move.
        const bool moved = w.CurInSceneIndex != c.scene;
        Send::SendMsg(SendType::SelectScene, ObjArray{c.scene});
        changes += moved;
        EXPECT_EQ(w.CurInSceneIndex, c.scene);
        EXPECT_EQ(prompt.open, c.promptFor ? w.GetSceneInfo(c.scene) : nullptr);
        EXPECT_EQ(viewCalls, c.calls);
        EXPECT_EQ(msgs.Count(SendType::SelectSceneChange), changes);
        EXPECT_EQ(msgs.Count(SendType::ResetSceneCenter), changes);
    }
    // Leaving the locked scene closed its unlock window.
    EXPECT_EQ(prompt.closes, 1);

    // An open rank stage shows its action when turned to.
    Rank(w).Unlock();
    viewCalls.clear();
    // Scene 1 is in view after the last case, so this is a real turn; selecting the scene already
    // in view would draw nothing.
    Send::SendMsg(SendType::SelectScene, ObjArray{2});
    EXPECT_EQ(viewCalls,
              (std::vector<std::string>{"Rank.SetCharacterAnim(idle)", "Rank.ShowTool(idle)"}));

    // The extra tab with a locked scene in view sends the bar home.
    Send::SendMsg(SendType::SelectScene, ObjArray{3});
    // Index 4 lies past the four scenes, 0 to 3, so it names a tab with no scene of its own. The
    // scene in view is Battle, which is still locked.
    Send::SendMsg(SendType::SetSelectUpgrade, ObjArray{4});
    EXPECT_EQ(w.CurSelectIndex, 4);
    EXPECT_EQ(std::any_cast<int>(msgs.Args(SendType::SelectUpgradeViewChange)[0]), 4);
    EXPECT_EQ(msgs.Count(SendType::ToDefaultScene), 1);
    // Selecting the current tab again is ignored, so the count stays at 1.
    Send::SendMsg(SendType::SetSelectUpgrade, ObjArray{4});
    EXPECT_EQ(msgs.Count(SendType::SelectUpgradeViewChange), 1);
    Send::SendMsg(SendType::SelectScene, ObjArray{1});
    // Tab 4 is still selected, and choosing it directly would be ignored. Going through tab 2
    // makes the next message a real change, now with the open scene 1 in view, so ToDefaultScene
    // is not sent again.
    Send::SendMsg(SendType::SetSelectUpgrade, ObjArray{2});
    Send::SendMsg(SendType::SetSelectUpgrade, ObjArray{4});
    EXPECT_EQ(msgs.Count(SendType::ToDefaultScene), 1);
}

TEST_F(Scenes, BusMessagesMoveScenesAndNames) {
    Tables(SceneTable());
    WorldInfo& w = Load();
    // The arguments are the scene type and then the new level; receivers depend on this order and
    // on the exact types.
    Send::SendMsg(SendType::SetActionScene, ObjArray{UpgradeType::Battle, 2});
    EXPECT_EQ(w.GetBattleInfo()->SceneLevel(), 2);
    Send::SendMsg(SendType::SelectAction, ObjArray{std::string("Squat")});
    EXPECT_EQ(Exercise(w).ActionName(), "Squat");
    // The scene's level follows its leading run of owned tasks.
    LocalSave::SetInt("Task_150_World0_Level", 1);
    WorldInfo& again = Reload();
    Send::SendMsg(SendType::RefreshSceneLevel, ObjArray{UpgradeType::Battle});
    // Task 150 is the only battle task in the table and it is owned. A run of one gives level 0,
    // in place of the 2 set above.
    EXPECT_EQ(again.GetBattleInfo()->SceneLevel(), 0);
}

TEST_F(Scenes, TheNextWorldStartsAFreshSetOfKeys) {
    Tables(SceneTable());
    LocalSave::SetInt("Task_111_World0_Level", 3);
    Load();
    // Kept only to be compared with the new address and never dereferenced, since the old view is
    // replaced with its world.
    FakeWorldView* first = view;
    Send::SendMsg(SendType::ToNextWorld);
    EXPECT_NE(view, first);
    EXPECT_EQ(WorldMgr::Instance().GetRinne(), 1);
    EXPECT_EQ(LocalSave::GetInt("CurSelectWorld", 0), 1);
    // The world is fetched anew through world() each time, because a reference taken before
    // ToNextWorld would belong to the previous one.
    EXPECT_EQ(world().GetSaveBaseKey(), "World1");
    // The stored level 3 belongs to World0. The key for World1 does not exist yet, so the task
    // starts at 0.
    EXPECT_EQ(task(111).Level, 0);
    EXPECT_EQ(world().PerSecondIncome, 0);
    ASSERT_TRUE(Buy(111));
    EXPECT_EQ(LocalSave::GetInt("Task_111_World1_Level", 0), 1);
    // Buying in the new world writes its own key and leaves the old world's level as it was.
    EXPECT_EQ(LocalSave::GetInt("Task_111_World0_Level", 0), 3);
    // The view of the new world is the one the scenes talk to.
    EXPECT_EQ(world().GetSceneInfo(UpgradeType::Exercise)->SceneView(), view->scenes[1].get());
}

TEST_F(Scenes, AWorldOfTwoScenesHasNoRankOrBattle) {
    // The second argument limits the world to two scenes, while the table still holds tasks for
    // all four.
    Tables(SceneTable(), 2);
    WorldInfo& w = Load(1e6);
    EXPECT_EQ(w.SceneCount(), 2);
    EXPECT_EQ(w.GetBattleInfo(), nullptr);
    // Buying into the missing scenes changes only the tasks.
    ASSERT_TRUE(Buy(141));
    EXPECT_EQ(task(141).Level, 1);
    Send::SendMsg(SendType::SelectScene, ObjArray{3});
    // The index is taken over although no scene stands behind it, and with no scene to offer, the
    // unlock window stays closed.
    EXPECT_EQ(w.CurInSceneIndex, 3);
    EXPECT_EQ(prompt.open, nullptr);
}

}  // namespace
