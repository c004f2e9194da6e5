/*
 * Tests the check that lists, as readable strings, what a world's characters lack. The shipped
 * world must give an empty list; the other tests damage a clone of it, by renaming or removing
 * nodes, dropping components, swapping controllers or editing links, and compare the messages.
 * Working on clones keeps the fixture's world intact, so one damage can't leak into the next case.
 */
#include "presentation/CharacterAssetCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Prefab.h"
#include "presentation/AniEventProxy.h"
#include "presentation/CharShowProxy.h"
#include "presentation/CowShowProxy.h"
#include "support/CharacterFixture.h"
#include "support/GameFixture.h"
#include "support/ShippedWorldFixture.h"

namespace {

using Characters = ShippedWorldFixture;

// This is the baseline: with nothing reported for the shipped world, the problems named in the
// tests below can be put down to the damage done there.
TEST_F(Characters, TheShippedWorldHasEverythingTheCharactersLookUp) {
    EXPECT_EQ(CharacterAssetCheck::Run(), std::vector<std::string>{});
}

TEST_F(Characters, EachMissingPieceIsNamed) {
    const std::string home = "Scene/M1/M1_0/Character", hall = "Scene/M2/M2_1/Character";
    struct Case {
        std::string path;
        const char* rename;  // null: the node goes; "" : its component of interest goes
        std::string problem;
    } cases[] = {
        {hall + "/Cow/Model/Body/Head/eyes/eye/eyeR", "eyeRight",
         hall + "/Cow/Model/Body/Head: Eyes has no \"eyes/eye/eyeR\""},
        {hall + "/Cow/Model/Body/Head/eyes", "peepers",
         hall + "/Cow/Model/Body/Head: Eyes has no child \"eyes\" with an animation controller"},
        {hall + "/Cow/Model/LegL", "LeftLeg",
         hall +
             "/Cow: clip \"Idle\" of anim/CowExercise animates \"Model/LegL\", which is not there"},
        {home + "/Cow", "", home + "/Cow: no AniEventProxy to pass the clips' events to the mover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto copy = world->Clone();
        eng::Node* n = copy->Find(c.path);
        ASSERT_NE(n, nullptr);
        if (!c.rename)
            n->Detach();
        else if (*c.rename)
            n->SetName(c.rename);
        else
            eng::DestroyNow(n->GetComponent<AniEventProxy>());
        // The check follows the damage with no frame in between, so the component above is removed
        // with DestroyNow and is already gone when the check looks for it.
        const auto problems = CharacterAssetCheck::Check(*copy);
        ASSERT_FALSE(problems.empty());
        // Only the first message is compared, because one damage may cause several: a renamed leg
        // is missing for every clip that animates it. Messages start with the root node's name,
        // hence the prefix.
        EXPECT_EQ(problems[0], copy->name() + "/" + c.problem);
    }
}

TEST_F(Characters, ControllersNeedTheMoversTriggersAndEvents) {
    const std::string home = "Scene/M1/M1_0/Character/Cow", arena = "Scene/M4/M4_1/Character/Cow";
    // A controller with the mover's triggers whose clips fire a stray event
    // and never send the cow walking or the attacks round.
    auto bare = CharacterFixture::Controller({{"Idle", 0.5, "Moo"}});
    struct Case {
        std::string path;
        std::vector<std::string> problems;
    } cases[] = {
        {home,
         {"Scene/M1/M1_0/Character: a wandering character's clips never fire \"StartWalk\"",
          home + ": clip \"Idle\" of test fires \"Moo\", which no component handles"}},
        {arena,
         {"Scene/M4/M4_1/Character: the attack clips never fire \"AttackOver\"",
          arena + ": clip \"Idle\" of test fires \"Moo\", which no component handles"}},
    };
    // Both cows get the same controller, yet the first complaint differs with the character's
    // role: the wandering one at home needs "StartWalk", the one in the arena needs "AttackOver".
    // The stray "Moo" is reported for both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto copy = world->Clone();
        copy->Find(c.path)->GetComponent<eng::Animator>()->SetController(bare);
        std::vector<std::string> want;
        for (const auto& p : c.problems) want.push_back(copy->name() + "/" + p);
        // Here the whole list is compared, so the order counts as well: the event that never fires
        // comes before the stray one.
        EXPECT_EQ(CharacterAssetCheck::Check(*copy), want);
    }
    // Without the triggers the mover sets, each missing one is named.
    auto copy = world->Clone();
    std::string error;
    // The smallest controller for this purpose: one layer with a single Idle state, no clips and
    // no triggers.
    auto none = eng::AnimatorController::FromJson(
        {{"clips", nlohmann::json::array()},
         {"layers", {{{"name", "Base"}, {"states", {{{"name", "Idle"}}}}}}}},
        "empty", error);
    ASSERT_TRUE(none) << error;
    copy->Find("Scene/M3/M3_0/Character/Cow")->GetComponent<eng::Animator>()->SetController(none);
    const auto problems = CharacterAssetCheck::Check(*copy);
    // The count is asserted, not just expected, because the next check reads the third entry and
    // must not run on a shorter list.
    ASSERT_EQ(problems.size(), 6u);
    EXPECT_EQ(problems[2], copy->name() +
                               "/Scene/M3/M3_0/Character/Cow: controller empty has no trigger "
                               "\"Action3\"");
}

// Three unrelated damages go into one copy, and the full list must name exactly those three, the
// two in the hall before the one in the arena.
TEST_F(Characters, LooksSweatAndOpponentsAreChecked) {
    const std::string arena = "Scene/M4/M4_3/Character";
    auto copy = world->Clone();
    eng::Node* head = copy->Find("Scene/M2/M2_0/Character/Cow/Model/Body/Head");
    eng::DestroyNow(head->Find("Sweat")->GetComponent<eng::ParticleSystem>());
    copy->Find("Scene/M2/M2_0/Character/Cow")->GetComponent<CharShowProxy>()->Hat.node = nullptr;
    // Bound by reference so that the erase below changes the copy's own component. The opponent's
    // node stays in the tree and only its list entry goes, and that mismatch is what the last
    // message reports.
    auto& listed = copy->Find(arena + "/Opponents")->GetComponent<CowShowProxy>()->showCowList;
    std::erase_if(listed, [](const NodeLink& l) { return l.path == "Ram"; });
    const std::string w = copy->name() + "/";
    EXPECT_EQ(CharacterAssetCheck::Check(*copy),
              (std::vector<std::string>{
                  w + "Scene/M2/M2_0/Character/Cow: CharShowProxy has no Hat",
                  w + "Scene/M2/M2_0/Character/Cow/Model/Body/Head/Sweat: SweatProxy has no "
                      "ParticleSystem beside it",
                  w + arena + "/Opponents: CowShowProxy does not list the opponent \"Ram\""}));
}

}  // namespace
