/*
 * Boots the game with the shipped world asset, drives it through messages, purchases and the scene
 * infos' setters, then reads the resulting node tree back. Scene infos and scene views are linked
 * both ways, so a change to an info shows up in its view's nodes, in most tests without a Step.
 * The helpers fetch the live world and view on each call; nodes and views held in locals must be
 * fetched again after a restart or a move to another world. A fake camera can take the real one's
 * place to decide when a flight ends.
 */
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "data/ObjectPool.h"
#include "economy/CurrencyMgr.h"
#include "economy/LevelMgr.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "support/GameFixture.h"
#include "world/BattleSceneInfo.h"
#include "world/CameraFocusPort.h"
#include "world/ExerciseSceneInfo.h"
#include "world/FxType.h"
#include "world/HomeSceneView.h"
#include "world/RankSceneInfo.h"
#include "world/RankSceneView.h"
#include "world/WorldMgr.h"

namespace {

// Holds the furniture flight until the test lets the camera arrive.
class FakeCamera : public ICameraFocus {
  public:
    // Keeps one callback only: a second flight started before Arrive replaces the first one's
    // callback, though both are counted.
    void CameraFocusOn(const glm::vec3& pos, std::function<void()> arrived) override {
        target = pos;
        pending = std::move(arrived);
        ++flights;
    }
    // The callback is moved out and the slot cleared before it runs, so a flight started from
    // inside it is kept for the next Arrive. The explicit null is needed because a moved-from
    // std::function has no specified content. With nothing pending this does nothing.
    void Arrive() {
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done();
    }
    glm::vec3 target{0.0f};
    std::function<void()> pending;
    int flights = 0;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// The real start-up with the shipped world asset.
class Views : public GameFixture {
  protected:
    WorldInfo& world() { return *WorldMgr::Instance().GetCurWorldInfo(); }
    WorldView& view() {
        auto* v = dynamic_cast<WorldView*>(WorldMgr::Instance().CurWorldView());
        EXPECT_NE(v, nullptr);
        return *v;
    }
    BaseSceneView& scene(UpgradeType t) { return *view().GetSceneView(t); }
    eng::Node* scenesRoot() { return view().ItemGO()->Find("Scene"); }
    ExerciseSceneInfo& exercise() {
        // The cast to a reference throws std::bad_cast if the scene holds another kind of info, so
        // a wrong type ends the test at once.
        return dynamic_cast<ExerciseSceneInfo&>(*world().GetSceneInfo(UpgradeType::Exercise));
    }
    RankSceneInfo& rank() {
        return dynamic_cast<RankSceneInfo&>(*world().GetSceneInfo(UpgradeType::Rank));
    }
    TaskInfo& task(int id) { return *world().GetTaskMgr().GetTask(id); }
    // As the item views buy.
    void Buy(int id) {
        TaskInfo& t = task(id);
        // Tops gold up to the cost when there is too little, and max keeps a larger balance as it
        // is. The steps after it follow the real purchase: count, payment, upgrade.
        CurrencyMgr::Instance().SetGold(std::max(CurrencyMgr::Instance().Gold(), t.GetCost()));
        const int n = t.GetUpgradeUpCount();
        CurrencyMgr::Instance().MinusCoin(t.GetCost());
        t.Upgrade(n);
    }
    // Names of the active objects among the character's shown-one-at-a-time list.
    std::vector<std::string> ShownTools(UpgradeType t) {
        std::vector<std::string> out;
        // Reads each object's own flag, so the character itself need not be on: in the closed hall
        // it is off and the list still gives Role0.
        auto* objects = scene(t).GetCharTran()->GetComponent<GetObjectProxy>();
        for (auto& h : objects->PlayerList)
            if (h->activeSelf()) out.push_back(h->name());
        return out;
    }
    int WorldObjects() {
        // Nodes already marked for destruction are removed first, otherwise a world just replaced
        // could still be counted.
        eng::FlushDestroyed();
        int n = 0;
        for (const auto& c : ObjectPool::Instance().PoolTrans()->children())
            n += c->name() == "World_0(Clone)";
        return n;
    }
    int Errors() {
        int n = 0;
        // Counts every entry that is not Info, so warnings fail a test as well as errors.
        for (const auto& e : log().entries) n += e.level != eng::LogLevel::Info;
        return n;
    }
};

TEST_F(Views, ANewPlayerSeesTheClosedHallWithEveryAnchorInPlace) {
    Boot();
    EXPECT_EQ(Errors(), 0);
    ASSERT_EQ(view().SceneViewCount(), 4);
    // The hall is in view; only it is shown.
    const bool shown[] = {false, true, false, false};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scenesRoot()->GetChild(i)->activeSelf(), shown[i]);
        // Index i names the same scene on both sides, 0 Home to 3 Battle. The view must know its
        // info and the info its view, as setters on the info act through that link.
        EXPECT_EQ(view().GetSceneView(static_cast<UpgradeType>(i))->GetBaseSceneInfo(),
                  world().GetSceneInfo(i));
        EXPECT_EQ(world().GetSceneInfo(i)->SceneView(),
                  view().GetSceneView(static_cast<UpgradeType>(i)));
    }
    BaseSceneView& hall = scene(UpgradeType::Exercise);
    EXPECT_EQ(hall.SceneGO()->name(), "M2_0");
    EXPECT_EQ(view().GetCharTran(), hall.SceneGO()->Find("Character"));
    // Until the first purchase opens the hall a sleeping cow stands in.
    EXPECT_FALSE(hall.GetCharTran()->activeSelf());
    EXPECT_TRUE(hall.SceneGO()->Find("Role0")->activeSelf());
    EXPECT_EQ(ShownTools(UpgradeType::Exercise), std::vector<std::string>{"Role0"});
    EXPECT_EQ(ShownTools(UpgradeType::Rank), std::vector<std::string>{"idle"});
    EXPECT_EQ(ShownTools(UpgradeType::Battle), std::vector<std::string>{"default"});

    eng::Node* center = view().GetCurSceneCenter();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->Path(), view().CameraPosRoot()->Path() + "/Exercise/Level0/Center");
    EXPECT_NE(center->GetComponent<CameraPosProxy>(), nullptr);
    // The arguments are scene and level, both from 0. Battle ends at level 5, so level 6 gives
    // null, and so does a fifth scene.
    EXPECT_EQ(view().GetCameraPos(3, 5), view().CameraPosRoot()->Find("Battle/Level5"));
    EXPECT_EQ(view().GetCameraPos(3, 6), nullptr);
    EXPECT_EQ(view().GetCameraPos(4, 0), nullptr);

    // The environment stands at the origin.
    eng::Node* env = LevelMgr::Instance().EnvTF.Get();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->name(), "Env(Clone)");
    ExpectNear(env->position(), glm::vec3(0.0f));
}

TEST_F(Views, OwnedFurnitureIsShownAtLoadAndANewPieceAppearsWhenTheCameraArrives) {
    // The saves are written after the engine exists and before Boot, so that loading the world
    // finds tasks 100 and 101 already owned.
    MakeEngine();
    LocalSave::SetInt("Task_100_World0_Level", 1);
    LocalSave::SetInt("Task_101_World0_Level", 1);
    Boot();
    eng::Node* furniture = static_cast<HomeSceneView&>(scene(UpgradeType::Home)).FurnitureRoot();
    ASSERT_NE(furniture, nullptr);
    std::vector<std::string> active;
    for (const auto& c : furniture->children())
        if (c->activeSelf()) active.push_back(c->name());
    EXPECT_EQ(active, (std::vector<std::string>{"Bed", "Rug"}));

    auto camera = std::make_shared<FakeCamera>();
    // From here on the furniture code gets the fake, so no flight ends until the test calls
    // Arrive.
    engine().Adopt<ICameraFocus>(camera);
    eng::Node* lamp = furniture->Find("Lamp");
    Buy(102);
    // The camera goes first; the lamp waits for it.
    EXPECT_EQ(camera->flights, 1);
    ExpectNear(camera->target, lamp->position());
    EXPECT_FALSE(lamp->activeSelf());
    // A whole second changes nothing: the reveal hangs on the camera's callback and not on a
    // timer.
    Step(1.0);
    EXPECT_FALSE(lamp->activeSelf());

    camera->Arrive();
    EXPECT_TRUE(lamp->activeSelf());
    // The lamp is switched on at zero size and then pops up: tall and thin at 0.15 s, low and wide
    // at 0.30 s, full size at 0.50 s. The steps add up to these times.
    ExpectNear(lamp->localScale(), glm::vec3(0.0f));
    Step(0.15);
    ExpectNear(lamp->localScale(), glm::vec3(0.7f, 1.3f, 0.7f));
    Step(0.15);
    ExpectNear(lamp->localScale(), glm::vec3(1.15f, 0.85f, 1.15f));
    Step(0.2);
    ExpectNear(lamp->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(Views, WithoutACameraFurnitureAppearsAtOnceAndAnUnknownNameIsReported) {
    Boot();
    // With the main camera's node gone there is no flight to wait for, so the sofa must be on as
    // soon as ShowFurniture returns.
    eng::Destroy(LevelMgr::Instance().EnvTF->Find(kMainCameraName));
    auto& home = static_cast<HomeSceneView&>(scene(UpgradeType::Home));
    home.ShowFurniture("Sofa");
    EXPECT_TRUE(home.FurnitureRoot()->Find("Sofa")->activeSelf());
    // Message arguments are std::any values, which keep their exact type. The name is therefore
    // wrapped in std::string, as a bare literal would travel as a const char*.
    Send::SendMsg(SendType::FurnitureUnlock, ObjArray{std::string("Jacuzzi")});
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "world: no furniture \"Jacuzzi\""));
}

TEST_F(Views, TheFirstPurchaseOpensTheHallAndItsStateComesBackAfterARestart) {
    Boot();
    Step(0.6);  // the tutorial's first step
    eng::Node* character = scene(UpgradeType::Exercise).GetCharTran();
    Buy(111);
    EXPECT_TRUE(character->activeSelf());
    EXPECT_FALSE(scene(UpgradeType::Exercise).SceneGO()->Find("Role0")->activeSelf());

    // A look, an unlocked item and an action are set one after another, since all three must come
    // back from the save after the restart.
    exercise().SetPlayerName("Helmet");
    EXPECT_EQ(ShownTools(UpgradeType::Exercise), std::vector<std::string>{"Helmet"});
    exercise().AddUnlockItems("Poster");
    EXPECT_TRUE(character->Find("Items/Poster")->activeSelf());
    exercise().SetActionName("Pushup");
    EXPECT_EQ(ToolMgr::GetCurAniName(character->GetComponentInChildren<eng::Animator>()), "Pushup");

    Restart();
    // Fetched again because the restart builds the world anew; the earlier pointer belongs to the
    // old one.
    character = scene(UpgradeType::Exercise).GetCharTran();
    EXPECT_TRUE(character->activeSelf());
    EXPECT_EQ(ShownTools(UpgradeType::Exercise), std::vector<std::string>{"Helmet"});
    EXPECT_TRUE(character->Find("Items/Poster")->activeSelf());
    EXPECT_EQ(ToolMgr::GetCurAniName(character->GetComponentInChildren<eng::Animator>()), "Pushup");
    EXPECT_EQ(WorldObjects(), 1);
}

TEST_F(Views, TheCurrentActionIsNotRestarted) {
    Boot();
    BaseSceneView& hall = scene(UpgradeType::Exercise);
    // The character is off until the first purchase, so the search must include inactive nodes.
    auto* anim = hall.GetCharTran()->GetComponentInChildren<eng::Animator>(true);
    hall.SetCharacterAnim("Squat");
    // Moves the clip off its start, so that a restart would show as a fall back to 0. Asking for
    // the same action again must keep this time, while another action begins at 0.
    anim->Advance(0.3f);
    const float t = anim->GetCurrentNormalizedTime();
    EXPECT_GT(t, 0.0f);
    hall.SetCharacterAnim("Squat");
    EXPECT_FLOAT_EQ(anim->GetCurrentNormalizedTime(), t);
    hall.SetCharacterAnim("Punch");
    EXPECT_EQ(anim->GetCurrentStateName(), "Punch");
    EXPECT_FLOAT_EQ(anim->GetCurrentNormalizedTime(), 0.0f);
}

TEST_F(Views, TurningToAnotherSceneShowsOnlyItAndLeavesTheHallAlone) {
    Boot();
    struct Case {
        int select;
        bool shown[4];
    } cases[] = {
        {2, {false, true, true, false}},
        {0, {true, true, false, false}},
        {3, {false, true, false, true}},
        {1, {false, true, false, false}},
    };
    // The cases run in a row on one world, so each also proves that the scene before it was hidden
    // again: Rank, shown by the first, must be off in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        Send::SendMsg(SendType::SelectScene, ObjArray{c.select});
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(scenesRoot()->GetChild(i)->activeSelf(), c.shown[i]) << i;
            // The hall's node stays on in every case, so its IsShow is not held to this table.
            if (i != 1) {
                EXPECT_EQ(view().GetSceneView(static_cast<UpgradeType>(i))->IsShow(), c.shown[i]);
            }
        }
        EXPECT_EQ(view().GetCurSceneView(),
                  view().GetSceneView(static_cast<UpgradeType>(c.select)));
    }
}

TEST_F(Views, TurningToASceneStraightensItsCentre) {
    Boot();
    eng::Node* rankCenter = view().GetCameraPos(2, 0)->GetChild(0);
    // The tilt is set while another scene is in view; selecting Rank must clear it.
    rankCenter->SetLocalEulerAngles({8, -6, 0});
    Send::SendMsg(SendType::SelectScene, ObjArray{2});
    EXPECT_EQ(view().GetCurSceneCenter(), rankCenter);
    ExpectNear(rankCenter->localEulerAngles(), glm::vec3(0.0f));
}

TEST_F(Views, ALevelChangeMovesTheSceneToThatLevelsObjects) {
    Boot();
    // This message carries the scene as an UpgradeType, while SelectScene carries it as an int.
    // The std::any arguments do not convert between the two.
    Send::SendMsg(SendType::SetActionScene, ObjArray{UpgradeType::Exercise, 2});
    BaseSceneView& hall = scene(UpgradeType::Exercise);
    // Level 2 selects both the object M2_2 and the camera anchors under Level2, so the two must
    // change together.
    EXPECT_EQ(hall.SceneGO()->name(), "M2_2");
    EXPECT_EQ(view().GetCharTran(), hall.SceneGO()->Find("Character"));
    EXPECT_EQ(view().GetCurSceneCenter()->Path(),
              view().CameraPosRoot()->Path() + "/Exercise/Level2/Center");
    // The new level's character wears what the hall has.
    exercise().SetPlayerName("Armor");
    EXPECT_EQ(ShownTools(UpgradeType::Exercise), std::vector<std::string>{"Armor"});

    // Levels past the first have no stand-in: opening or closing changes nothing there.
    for (bool open : {false, true}) {
        hall.SetInitExercise(open);
        EXPECT_TRUE(hall.GetCharTran()->activeSelf());
    }

    // The rank stage has one level object whatever its level.
    Send::SendMsg(SendType::SetActionScene, ObjArray{UpgradeType::Rank, 3});
    EXPECT_EQ(scene(UpgradeType::Rank).SceneGO()->name(), "M3_0");

    // A level the asset lacks is reported and leaves the scene empty, not broken.
    log().Clear();
    // The log was cleared just before, so the error found below comes from this message.
    Send::SendMsg(SendType::SetActionScene, ObjArray{UpgradeType::Battle, 9});
    EXPECT_EQ(scene(UpgradeType::Battle).SceneGO(), nullptr);
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "world: M4 has no level 9"));
    // Nothing is checked after these calls: they must simply return while the scene has no object
    // to act on.
    world().GetBattleInfo()->SetPlayerName("Goat");
    scene(UpgradeType::Battle).PlayUpgradeFx();
}

TEST_F(Views, RankActionsShowTheirToolAndStandsMoveTheCow) {
    Boot();
    auto& stage = static_cast<RankSceneView&>(scene(UpgradeType::Rank));
    ASSERT_EQ(stage.CharacterPosCount(), 4);
    ExpectNear(stage.GetCharTran()->position(), stage.GetCharacterPos(0)->position());
    // Four stands mean indices 0 to 3; one past the end and a negative index both give null.
    EXPECT_EQ(stage.GetCharacterPos(4), nullptr);
    EXPECT_EQ(stage.GetCharacterPos(-1), nullptr);

    rank().SetActionName("Dumbbell");
    rank().SerCharacterPos(2);
    EXPECT_EQ(ShownTools(UpgradeType::Rank), std::vector<std::string>{"Dumbbell"});
    EXPECT_EQ(ToolMgr::GetCurAniName(stage.GetCharTran()->GetComponentInChildren<eng::Animator>()),
              "Dumbbell");
    ExpectNear(stage.GetCharTran()->position(), stage.GetCharacterPos(2)->position());
    // A stand the stage lacks leaves the cow where it is.
    rank().SerCharacterPos(7);
    ExpectNear(stage.GetCharTran()->position(), stage.GetCharacterPos(2)->position());
}

TEST_F(Views, TheArenaShowsTheChosenOpponent) {
    Boot();
    // The arena is out of view here, as the hall is the scene shown at start. The choice must
    // reach its objects all the same.
    world().GetBattleInfo()->SetPlayerName("Robot cow");
    EXPECT_EQ(ShownTools(UpgradeType::Battle), std::vector<std::string>{"Robot cow"});
    // A name with no object hides them all.
    world().GetBattleInfo()->SetPlayerName("Dragon");
    EXPECT_TRUE(ShownTools(UpgradeType::Battle).empty());
}

TEST_F(Views, AnUpgradeAsksForTheEffectAtTheCowOrPlaysTheCowsOwn) {
    Boot();
    Step(0.6);
    std::vector<ObjArray> fx;
    struct Recorder {
        std::vector<ObjArray>* out;
        // Copies the arguments, because the array is passed by reference and is read only after
        // the sending has finished.
        void On(ObjArray& a) { out->push_back(a); }
    } rec{&fx};
    // The callback holds the address of rec, a local, so it must be taken off again before the
    // test ends. The same method and object are bound again for that.
    Send::RegisterMsg(SendType::FxPlay, BroadcastCallBack::Bind<&Recorder::On>(&rec));
    Buy(111);
    ASSERT_EQ(fx.size(), 1u);
    // The message carries the effect type first and the position second, each to be cast to its
    // exact type.
    EXPECT_EQ(std::any_cast<FxType>(fx[0][0]), FxType::Upgrade);
    ExpectNear(std::any_cast<glm::vec3>(fx[0][1]),
               scene(UpgradeType::Exercise).GetCharTran()->position());

    // Home purchases play none.
    Buy(100);
    // The count stays at 1, the hall purchase from before.
    EXPECT_EQ(fx.size(), 1u);

    // A cow that carries its own effect plays it instead.
    eng::Node* character = scene(UpgradeType::Exercise).GetCharTran();
    auto* own = character->AddChild("Sparkle")->AddComponent<eng::ParticleSystem>();
    // Without this the effect could start by itself, and isPlaying would not prove that the
    // purchase started it.
    own->playOnAwake = false;
    character->GetComponent<GetObjectProxy>()->upgradeFx = own;
    Buy(111);
    EXPECT_EQ(fx.size(), 1u);
    EXPECT_TRUE(own->isPlaying());
    Send::UnregisterMsg(SendType::FxPlay, BroadcastCallBack::Bind<&Recorder::On>(&rec));
}

TEST_F(Views, ReloadingOrMovingOnLeavesOneWorldAndNoStaleListeners) {
    Boot();
    EXPECT_EQ(WorldObjects(), 1);
    // Loads the level over a running world; the old object must go, not stay beside the new one.
    LevelMgr::Instance().LoadLevel();
    EXPECT_EQ(WorldObjects(), 1);
    Send::SendMsg(SendType::ToNextWorld);
    // The next world is built from the same World_0 asset, so the count by name still holds for
    // it.
    EXPECT_EQ(WorldObjects(), 1);
    EXPECT_EQ(world().WorldIndex, 1);
    // Only the live view answers: the scene in view is shown, the others hidden.
    Send::SendMsg(SendType::SelectScene, ObjArray{0});
    EXPECT_TRUE(scenesRoot()->GetChild(0)->activeSelf());
    // This flight uses the game's own camera, so time has to pass before the bed shows.
    Send::SendMsg(SendType::FurnitureUnlock, ObjArray{std::string("Bed")});
    Step(0.6);  // the camera's flight to it
    EXPECT_TRUE(static_cast<HomeSceneView&>(scene(UpgradeType::Home))
                    .FurnitureRoot()
                    ->Find("Bed")
                    ->activeSelf());
    Step(1.2);
    // Checked last, so that anything logged during the reload, the move to the next world or the
    // flight is caught.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(Views, AFlightThatOutlivesItsWorldRevealsNothing) {
    Boot();
    auto camera = std::make_shared<FakeCamera>();
    engine().Adopt<ICameraFocus>(camera);
    static_cast<HomeSceneView&>(scene(UpgradeType::Home)).ShowFurniture("Piano");
    ASSERT_TRUE(camera->pending);
    // Replaces the world while the callback is still pending. Arrive then runs a callback made for
    // the old view, which must neither fail nor touch the new one.
    Send::SendMsg(SendType::ToNextWorld);
    camera->Arrive();
    // Gives a wrongly started reveal time to show before the new world's piano is checked.
    Step(0.5);
    auto& home = static_cast<HomeSceneView&>(scene(UpgradeType::Home));
    EXPECT_FALSE(home.FurnitureRoot()->Find("Piano")->activeSelf());
}

TEST_F(Views, TheHomeCowCanBeSentToAWanderPoint) {
    Boot();
    auto& home = static_cast<HomeSceneView&>(scene(UpgradeType::Home));
    eng::Node* points = home.WanderPointRoot();
    ASSERT_NE(points, nullptr);
    auto* anim = home.GetCharTran()->GetComponentInChildren<eng::Animator>(true);
    // A single draw could pass by luck, so the time and the target are tried forty times.
    for (int i = 0; i < 40; ++i) {
        home.SetWanderTime();
        EXPECT_GE(home.wanderTime, 3.0f);
        EXPECT_LE(home.wanderTime, 6.0f);
        home.ToWanderTarget();
        // The target need only match one of the points, whichever was chosen, within a small
        // distance.
        bool onAPoint = false;
        for (const auto& p : points->children())
            onAPoint |= glm::length(p->position() - home.targetPos) < 1e-4f;
        EXPECT_TRUE(onAPoint);
    }
    EXPECT_TRUE(anim->GetBool("IsMove"));
    home.SetMoveState(false);
    EXPECT_FALSE(anim->GetBool("IsMove"));
    // Coming back into view resumes a walk that was on.
    home.isMove = true;
    Send::SendMsg(SendType::SelectScene, ObjArray{0});
    EXPECT_TRUE(anim->GetBool("IsMove"));
}

}  // namespace
