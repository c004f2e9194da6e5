#include "world/WorldAssetCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Prefab.h"
#include "support/GameFixture.h"
#include "world/CowMovePort.h"
#include "world/WorldComponents.h"

namespace {

// The shipped tables with a copy of the shipped world to break.
class WorldAsset : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        world = eng::Prefabs::Get().Instantiate("Prefab/World/World_0");
        ASSERT_NE(world, nullptr);
    }
    std::unique_ptr<eng::Node> world;
};

TEST_F(WorldAsset, TheShippedWorldFitsTheTaskTable) {
    EXPECT_EQ(WorldAssetCheck::Run(), std::vector<std::string>{});
    // A copy's object lists point into the copy.
    eng::Node* character = world->Find("Scene/M2/M2_0/Character");
    auto* objects = character->GetComponent<GetObjectProxy>();
    ASSERT_EQ(objects->PlayerList.size(), 6u);
    EXPECT_EQ(objects->PlayerList[1].Get(), character->Find("Tools/Helmet"));
    EXPECT_EQ(objects->ItemList[0].Get(), character->Find("Items/Poster"));
}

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
         "CameraPosRoot/Battle: Battle level 5 has no camera anchor with a CameraPosProxy centre"},
        {"Scene/M4", nullptr, "Scene: no Battle scene (child 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto copy = world->Clone();
        eng::Node* n = copy->Find(c.path);
        ASSERT_NE(n, nullptr);
        if (c.rename)
            n->SetName(c.rename);
        else
            n->Detach();
        const auto problems = WorldAssetCheck::Check(*copy);
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
        EXPECT_EQ(problems[0], copy->name() + "/" + c.problem);
    }
}

TEST_F(WorldAsset, ACharacterWithoutItsComponentsOrActionsIsNamed) {
    eng::Node* character = world->Find("Scene/M2/M2_2/Character");
    eng::DestroyNow(character->GetComponent<ICowMove>());
    // The eyes have a controller of their own: none is left to stand in.
    for (eng::Animator* a : character->GetComponentsInChildren<eng::Animator>(true))
        eng::DestroyNow(a);
    const auto problems = WorldAssetCheck::Check(*world);
    const std::string at = world->name() + "/Scene/M2/M2_2/Character: ";
    EXPECT_EQ(problems,
              (std::vector<std::string>{at + "no CowMoveProxy", at + "no animation controller"}));
}

}  // namespace
