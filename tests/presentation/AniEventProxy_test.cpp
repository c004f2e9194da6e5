/*
 * Runs the battle scene's cow for 720 frames with a counting receiver on its animator's node, then
 * checks the event counts and the state names seen: the attacks must loop and the walk event must
 * not fire. Afterwards it hands event names straight to the relay on the same node and checks a
 * hook added by the test.
 */
#include "presentation/AniEventProxy.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "presentation/CowMoveProxy.h"
#include "support/SceneCharacters.h"

namespace {

// Counts the clip events that reach the animator's node.
class EventLog : public eng::Component, public eng::AnimationEventReceiver {
    ENG_COMPONENT(EventLog)
    std::map<std::string, int> count;
    void OnAnimationEvent(std::string_view m) override { ++count[std::string(m)]; }
};

class Fight : public SceneCharacters {};

TEST_F(Fight, TheArenaCowLoopsThroughItsAttacksOnTheirEvents) {
    Boot();
    Show(UpgradeType::Battle);
    eng::Node* cow = character(UpgradeType::Battle);
    ASSERT_FALSE(cow->GetComponent<CowMoveProxy>()->CanMove);
    eng::Animator* anim = BodyAnim(cow);
    auto* log = anim->node()->AddComponent<EventLog>();
    // A set keeps a name once however many frames the state lasts, so the comparison below both
    // requires all three states and rules out any fourth.
    std::set<std::string> states;
    const glm::vec3 at = cow->position();
    for (int f = 0; f < 60 * 12; ++f) {
        Frames(1);
        states.insert(anim->GetCurrentStateName());
    }
    EXPECT_GE(log->count["AttackOver"], 8);
    EXPECT_EQ(log->count["StartWalk"], 0);
    EXPECT_EQ(states, (std::set<std::string>{"Idle", "Attack1", "Attack2"}));
    // It never leaves its spot in the ring.
    EXPECT_EQ(cow->position(), at);
    // The relay passes each event on to every hook it holds.
    auto* relay = anim->node()->GetComponent<AniEventProxy>();
    int rotations = 0;
    relay->StartRotatoAction.push_back([&] { ++rotations; });
    relay->OnAnimationEvent("StartRotato");
    relay->OnAnimationEvent("Jump");
    EXPECT_EQ(rotations, 1);
    EXPECT_TRUE(cow->GetComponent<CowMoveProxy>()->CanRotato);
}

}  // namespace
