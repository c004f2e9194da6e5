/*
 * Tests the check that compares the world asset with the task table and returns one line of text,
 * starting with the node path, for each problem. The shipped world must give an empty list; the
 * other tests then take away, rename or strip a single piece and compare the text exactly. Check()
 * looks at a world tree, CheckEnvironment() at the environment with the main camera, and Run() is
 * called without a tree. One further test feeds small component texts to the prefab reader to see
 * which stored numbers it refuses.
 */
#include "world/WorldAssetCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "presentation/CowMoveProxy.h"
#include "support/GameFixture.h"
#include "support/ShippedWorldFixture.h"
#include "world/CameraFocusPort.h"
#include "world/CowMovePort.h"
#include "world/WorldComponents.h"

namespace {

using WorldAsset = ShippedWorldFixture;

TEST_F(WorldAsset, TheShippedWorldFitsTheTaskTable) {
    EXPECT_EQ(WorldAssetCheck::Run(), std::vector<std::string>{});
    // A copy's object lists point into the copy.
    eng::Node* character = world->Find("Scene/M2/M2_0/Character");
    auto* objects = character->GetComponent<GetObjectProxy>();
    // The size is asserted first because the next lines index into the lists. Finding the helmet
    // and the poster below this same character shows that the references were redirected and don't
    // lead back to the tree that was copied.
    ASSERT_EQ(objects->PlayerList.size(), 6u);
    EXPECT_EQ(objects->PlayerList[1].Get(), character->Find("Tools/Helmet"));
    EXPECT_EQ(objects->ItemList[0].Get(), character->Find("Items/Poster"));
}

// The world's and the windows' stored vectors and numbers go through the
// engine's one reader: out of range is refused with the path, like any typo.
TEST_F(WorldAsset, StoredValuesOutOfRangeAreRefused) {
    struct Case {
        const char* component;
        const char* line;  // "" when it loads
    };
    // The largest float is about 3.4e38, so 1e39 is a valid number in the text but doesn't fit the
    // field. The path in the message leads to the component by its index and then to the key, and
    // for a vector it stops at the key without naming the element.
    const Case cases[] = {
        {R"({"type": "CowMoveProxy", "cameraOffest": [-4, 5, -11], "radius": 6})", ""},
        {R"({"type": "CowMoveProxy", "cameraOffest": [0, 1e39, 0]})",
         "w.json: /components/0/cameraOffest: number out of range"},
        {R"({"type": "CowMoveProxy", "radius": 1e39})",
         "w.json: /components/0/radius: number out of range"},
        {R"({"type": "CameraPosProxy", "orinalPos": [1, 2]})",
         "w.json: /components/0/orinalPos: expected [x, y, z]"},
        {R"({"type": "WindowInfo", "openPos": [0, -1e39, 0]})",
         "w.json: /components/0/openPos: number out of range"},
    };
    for (const Case& c : cases) {
        // Each case gets its own log capture, so the entries counted below come from this one
        // load.
        eng::ScopedLogCapture log;
        auto tree = eng::LoadPrefabFromText(std::string(R"({"components": [)") + c.component + "]}",
                                            "w.json");
        // An empty line marks a case that must load. A refused value makes the whole tree null; it
        // isn't replaced by a default.
        EXPECT_EQ(tree != nullptr, *c.line == '\0') << c.component;
        if (*c.line == '\0') {
            ASSERT_NE(tree, nullptr);
            const auto* move = tree->GetComponent<CowMoveProxy>();
            EXPECT_EQ(move->cameraOffest, glm::vec3(-4, 5, -11));
            EXPECT_EQ(move->radius, 6.0f);
            continue;
        }
        // A refused value must be reported exactly once. The size is asserted before the first
        // entry is read.
        ASSERT_EQ(log->entries.size(), 1u) << c.component;
        EXPECT_EQ(log->entries[0].message, c.line);
    }
}

// Each case expects a single line, so a missing parent must not set off reports about what was
// below it. Without M4_2's Character there is no word about its opponents, and without the whole
// Battle anchor group there is one line instead of one for each level. Renaming keeps the number
// and order of the siblings, so those cases show that pieces are found by name.
TEST_F(WorldAsset, EachMissingPieceIsNamed) {
    struct Case {
        const char* path;
        const char* rename;  // null: the node is removed
        const char* problem;
    } cases[] = {
        {"Scene/M1/M1_0/FurnitureRoot/Piano", nullptr,
         "Scene/M1/M1_0/FurnitureRoot: no furniture \"Piano\""},
        {"Scene/M1/M1_0/WanderPointRoot", nullptr, "Scene/M1/M1_0: no WanderPointRoot"},
        {"Scene/M2/M2_1/Character/Tools/Helmet", "Hat",
         "Scene/M2/M2_1/Character: no equipment \"Helmet\""},
        {"Scene/M2/M2_0/Character/Items/Poster", "Picture",
         "Scene/M2/M2_0/Character: no decoration \"Poster\""},
        {"Scene/M3/M3_0/Character/Tools/Crown", nullptr,
         "Scene/M3/M3_0/Character: no equipment \"Crown\""},
        {"Scene/M4/M4_2/Character/Opponents/Bull", "Ox",
         "Scene/M4/M4_2/Character: no equipment \"Bull\""},
        {"Scene/M4/M4_2/Character", nullptr, "Scene/M4/M4_2: no Character"},
        {"Scene/M2/M2_3", nullptr, "Scene/M2: Exercise has no level 3"},
        {"Scene/M3/M3_0/CharacterPos/Pos3", nullptr,
         "Scene/M3/M3_0/CharacterPos: 3 stands, the rank tasks use 4"},
        {"CameraPosRoot/Battle/Level5", nullptr,
         "CameraPosRoot/Battle: no camera anchor \"Level5\" for Battle level 5 (child 5)"},
        {"CameraPosRoot/Exercise/Level2/Center", nullptr,
         "CameraPosRoot/Exercise/Level2: no scene centre \"Center\" for Exercise level 2 (child "
         "0)"},
        {"CameraPosRoot/Battle", nullptr,
         "CameraPosRoot: no camera anchors \"Battle\" for the Battle scene (child 3)"},
        {"Scene/M4", nullptr, "Scene: no Battle scene (child 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case breaks its own copy, so the damage doesn't add up and the count of one problem
        // holds for every row.
        auto copy = world->Clone();
        eng::Node* n = copy->Find(c.path);
        // A path that no longer exists in the asset fails here, instead of passing for a broken
        // world.
        ASSERT_NE(n, nullptr);
        if (c.rename)
            n->SetName(c.rename);
        else
            n->Detach();
        const auto problems = WorldAssetCheck::Check(*copy);
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
        // The expected path starts with the name of the copy, as the check reports paths from the
        // root it was given.
        EXPECT_EQ(problems[0], copy->name() + "/" + c.problem);
    }
}

// The node stays and only its component goes, which has to give a different message from the
// missing Center node in the table above.
TEST_F(WorldAsset, ACameraCentreWithoutItsProxyIsNamed) {
    eng::DestroyNow(
        world->Find("CameraPosRoot/Home/Level0/Center")->GetComponent<CameraPosProxy>());
    EXPECT_EQ(WorldAssetCheck::Check(*world),
              std::vector<std::string>{world->name() +
                                       "/CameraPosRoot/Home/Level0/Center: no CameraPosProxy on "
                                       "the scene centre of Home level 0"});
}

// The world camera lives in the environment asset.
TEST_F(WorldAsset, TheEnvironmentNeedsItsMainCamera) {
    auto env = eng::Prefabs::Get().Instantiate("Prefab/Other/Env");
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(WorldAssetCheck::CheckEnvironment(*env), std::vector<std::string>{});
    // The component goes first and the node second, since the camera can only be reached while its
    // node is in the tree. The first message has the path of the node itself, the second only that
    // of the root.
    eng::DestroyNow(env->Find(kMainCameraName)->GetComponent<eng::Camera>());
    EXPECT_EQ(WorldAssetCheck::CheckEnvironment(*env),
              std::vector<std::string>{env->name() + "/Main Camera: no Camera on \"Main Camera\""});
    env->Find(kMainCameraName)->Detach();
    EXPECT_EQ(WorldAssetCheck::CheckEnvironment(*env),
              std::vector<std::string>{env->name() + ": no \"Main Camera\""});
}

TEST_F(WorldAsset, ACharacterWithoutItsComponentsOrActionsIsNamed) {
    eng::Node* character = world->Find("Scene/M2/M2_2/Character");
    // The component is looked up through its interface, while the message names CowMoveProxy, the
    // type that has to be put back on the character.
    eng::DestroyNow(character->GetComponent<ICowMove>());
    // The eyes have a controller of their own: none is left to stand in.
    for (eng::Animator* a : character->GetComponentsInChildren<eng::Animator>(true))
        eng::DestroyNow(a);
    // Both faults must appear in one pass, in this order. The missing controller takes a single
    // line, not one for each action it would have played.
    const auto problems = WorldAssetCheck::Check(*world);
    const std::string at = world->name() + "/Scene/M2/M2_2/Character: ";
    EXPECT_EQ(problems,
              (std::vector<std::string>{at + "no CowMoveProxy", at + "no animation controller"}));
}

}  // namespace
