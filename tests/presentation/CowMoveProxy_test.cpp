/*
 * Checks a character that wanders inside a disc, acts between walks, spins and attacks. The Mover
 * tests build one with MakeCharacter, step time with Frame or Run, and call the mover directly or
 * let clip events call it. They then compare positions, the mover's flags and timers, and the
 * animator's state names. The last test boots the whole game and follows the home cow frame by
 * frame, latching what it has seen so far.
 */
#include "presentation/CowMoveProxy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <set>

#include "core/Send.h"
#include "support/CharacterFixture.h"
#include "support/GameFixture.h"
#include "world/BaseSceneView.h"
#include "world/WorldMgr.h"
#include "world/WorldView.h"

namespace {

// Heading around the vertical axis in degrees, 0 along +z and 90 along +x. The result jumps
// between 180 and -180, so a difference of two headings may need folding.
float Yaw(const eng::Node* n) {
    const glm::vec3 f = n->forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// Ground distance: height is left out, so points at different heights can still be 0 apart.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

using Mover = CharacterFixture;

TEST_F(Mover, RandomPointsFillTheWanderDiscAtTheCharactersHeight) {
    MakeCharacter(true, nlohmann::json::array(), {3, 0.5f, -2});
    mover->radius = 4.0f;
    int left = 0, right = 0, far = 0;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 p = mover->GetRandomPoint();
        ASSERT_LE(Flat(p, {3, 0, -2}), 4.0f + 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 0.5f);
        (p.x < 3 ? left : right)++;
        // Adds 1 or 0. Radius 2 covers a quarter of a disc of radius 4, so about 300 of 400 points
        // should land beyond it; picking the radius itself evenly would give about 200 and miss
        // the bound of 250.
        far += Flat(p, {3, 0, -2}) > 2.0f;
    }
    // About 200 points are expected on each side with a deviation of 10, so 150 leaves five
    // deviations of room for chance.
    EXPECT_GT(left, 150);
    EXPECT_GT(right, 150);
    // Uniform over the area: three quarters of it lie past half the radius.
    EXPECT_GT(far, 250);
}

TEST_F(Mover, AWalkRetargetsOnArrivalAndEndsInOneOfTheFourActions) {
    MakeCharacter(true);
    Frame(1.0 / 60);
    mover->StartWalk();
    ASSERT_TRUE(mover->isMove);
    const glm::vec3 start = character->position();
    Run(0.5);
    EXPECT_NEAR(Flat(character->position(), start), 0.5f * mover->moveSpeed, 0.2f);
    // A target reached mid-walk: a new one, and the walk goes on.
    mover->targetPosition = character->position() + glm::vec3(0.05f, 0, 0);
    Frame(1.0 / 60);
    EXPECT_TRUE(mover->isMove);
    // The old target was only 0.05 away, so a distance above 0.1 shows that it was replaced.
    EXPECT_GT(Flat(mover->targetPosition, character->position()), 0.1f);
    EXPECT_FALSE(InAction());
    // A clip asking for a walk while walking changes nothing.
    const glm::vec3 target = mover->targetPosition;
    // The walk's elapsed time; if the second request restarted the walk, this would change along
    // with the target.
    const float walked = mover->curTime;
    character->Find("Cow")->GetComponent<AniEventProxy>()->StartWalk();
    EXPECT_EQ(mover->targetPosition, target);
    EXPECT_FLOAT_EQ(mover->curTime, walked);
    // Runs out the rest of the walk plus a small margin: it is runTime that ends a walk, while
    // reaching a target only picks the next one.
    Run(mover->runTime - walked + 0.05);
    EXPECT_FALSE(mover->isMove);
    EXPECT_TRUE(InAction()) << State();
    // Standing, it stays where the walk ended.
    const glm::vec3 stop = character->position();
    Run(1.0);
    EXPECT_EQ(character->position(), stop);
}

TEST_F(Mover, EveryActionComesUp) {
    MakeCharacter(true);
    Frame(1.0 / 60);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        // Each stop draws an action. If the four are equally likely, 60 draws miss a given one
        // with chance 0.75^60, about 3 in 100 million.
        mover->StopMove();
        Frame(1.0 / 60);
        seen.insert(State());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Action1", "Action2", "Action3", "Action4"}));
}

TEST_F(Mover, TheClipsDriveTheCycleThroughTheirEvents) {
    // Idle sends it walking; each action spins it from 0.2 to 0.6 s and sends it off at its end.
    nlohmann::json events = {{"Idle", 1.0, "StartWalk"}};
    for (const char* a : {"Action1", "Action2", "Action3", "Action4"}) {
        events.push_back({a, 0.2, "StartRotato"});
        events.push_back({a, 0.6, "EndRotato"});
        events.push_back({a, 1.0, "StartWalk"});
    }
    MakeCharacter(true, events);
    // Idle's event is due at 1.0 s, so 0.9 s is too early and 1.1 s is past it.
    Run(0.9);
    EXPECT_FALSE(mover->isMove);
    Run(0.2);
    ASSERT_TRUE(mover->isMove);
    // The walk is already about 0.1 s old, so this ends about 0.1 s into an action. The later
    // checks then fall near 0.4 s and 0.5 s (spinning), 0.8 s (spin over) and 1.15 s (walking
    // again).
    Run(mover->runTime);
    ASSERT_TRUE(InAction());
    Run(0.3);
    EXPECT_TRUE(mover->CanRotato);
    const float before = Yaw(character);
    Run(0.1);
    EXPECT_NE(Yaw(character), before);
    Run(0.3);
    EXPECT_FALSE(mover->CanRotato);
    Run(0.35);
    EXPECT_TRUE(mover->isMove);
}

// The turn is fixed per frame, not per second: 45 / 30 and 90 / 60 are both 1.5 degrees. Half a
// second is 15 frames or 30, so 22.5 or 45 degrees, and doubling the frame rate doubles the speed.
TEST_F(Mover, ASpinTurnsByAStepPerFrame) {
    struct Case {
        double fps;
        float degreesPerSecond;
    } cases[] = {{30, 45}, {60, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        MakeCharacter(false);
        Frame(1.0 / c.fps);
        mover->StartRotato();
        const float before = Yaw(character);
        for (int i = 0; i < int(c.fps / 2); ++i) Frame(1.0 / c.fps);
        float turned = std::abs(Yaw(character) - before);
        // Folds a turn across the 180 degree seam: from 170 to -145 reads as 315 and becomes 45.
        if (turned > 180) turned = 360 - turned;
        EXPECT_NEAR(turned, c.degreesPerSecond / 2, 0.5f);
        // A walk stops the spin from turning it; a stop ends the spin.
        mover->StopMove();
        EXPECT_FALSE(mover->CanRotato);
        eng::Destroy(character);
        Frame(1.0 / c.fps);
    }
}

TEST_F(Mover, OnlyACharacterThatStaysAttacksWhenAnAttackEnds) {
    MakeCharacter(true);
    Frame(1.0 / 60);
    mover->AttackOver();
    Frame(1.0 / 60);
    EXPECT_EQ(State(), "Idle");

    eng::Destroy(character);
    MakeCharacter(false);
    Frame(1.0 / 60);
    std::set<std::string> seen;
    // At even odds, 40 draws would all give the same attack about twice in 2^40 tries.
    for (int i = 0; i < 40; ++i) {
        mover->AttackOver();
        Frame(1.0 / 60);
        seen.insert(State());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Attack1", "Attack2"}));
    // It never wanders.
    EXPECT_EQ(character->position(), glm::vec3(3, 0, -2));
}

// The real home: the cow that may wander walks with swinging legs, stops,
// acts and walks again, always inside its disc.
class HomeCow : public GameFixture {};

TEST_F(HomeCow, WandersOnSwingingLegsAndActsBetweenWalks) {
    Boot();
    Send::SendMsg(SendType::SelectScene, ObjArray{0});
    auto* view = dynamic_cast<WorldView*>(WorldMgr::Instance().CurWorldView());
    ASSERT_NE(view, nullptr);
    eng::Node* cow = view->GetSceneView(UpgradeType::Home)->GetCharTran();
    auto* move = cow->GetComponent<CowMoveProxy>();
    auto* anim = cow->Find("Cow")->GetComponent<eng::Animator>();
    ASSERT_TRUE(move && anim);
    ASSERT_TRUE(move->CanMove);
    const glm::vec3 centre = move->centerPoint;
    eng::Node* leg = cow->Find("Cow/Model/LegL");
    ASSERT_NE(leg, nullptr);

    std::set<std::string> states;
    bool walked = false, legSwung = false, actedAfterWalk = false, walkedAgain = false;
    float lastLeg = leg->localEulerAngles().x;
    glm::vec3 last = cow->position();
    for (int f = 0; f < 60 * 40; ++f) {
        Frames(1);
        const std::string& s = anim->GetCurrentStateName();
        states.insert(s);
        EXPECT_LE(Flat(cow->position(), centre), move->radius + 0.01f);
        // Needs both the state and the flag, so frames where the animator and the mover disagree
        // are not counted as walking.
        if (s == "Walk" && move->isMove) {
            walked |= Flat(cow->position(), last) > 0.0f;
            legSwung |= std::abs(leg->localEulerAngles().x - lastLeg) > 0.5f;
            if (actedAfterWalk) walkedAgain = true;
        }
        // A prefix test that takes any of the actions. It counts only once a walk was seen, and
        // walkedAgain in turn needs this flag, so the three must come in order.
        if (walked && s.rfind("Action", 0) == 0) actedAfterWalk = true;
        // Updated last, so the checks above compare with the frame before.
        last = cow->position();
        lastLeg = leg->localEulerAngles().x;
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(legSwung);
    EXPECT_TRUE(actedAfterWalk);
    EXPECT_TRUE(walkedAgain);
    EXPECT_TRUE(states.count("Walk"));
}

}  // namespace
