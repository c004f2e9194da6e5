#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "support/TweenFixture.h"

namespace {

// Curve paths start from the animator's node, so "Body/Eyes" is a grandchild. Idle lists Half
// before Tick although Tick is due earlier; the tests expect them in time order. Blink has no loop
// flag, so it ends at 0.5 s and its exit time of 1.0 takes it back to Idle. Idle to Walk needs its
// exit point and both conditions together.
const char* kCow = R"({
  "parameters": [
    {"name": "Action1", "type": "trigger"},
    {"name": "idleNum", "type": "int"},
    {"name": "Walk", "type": "bool"}
  ],
  "clips": [
    {"name": "Idle", "length": 1.0, "loop": true,
     "curves": [{"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]]}],
     "events": [{"time": 0.5, "method": "Half"}, {"time": 0.0, "method": "Tick"}]},
    {"name": "Blink", "length": 0.5,
     "curves": [{"path": "Body/Eyes", "property": "active", "keys": [[0, 0], [0.25, 1]]},
                {"path": "Body/Eyes", "property": "scale", "keys": [[0, 1, 0, 1], [0.5, 1, 1, 1]]}],
     "events": [{"time": 0.5, "method": "BlinkOver"}]},
    {"name": "WalkCycle", "length": 2.0, "loop": true,
     "curves": [{"path": "", "property": "rotation", "keys": [[0, 0, 0, 0], [2, 0, 360, 0]]}]}
  ],
  "layers": [{"name": "Base", "default": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Blink", "clip": "Blink"},
               {"name": "Walk", "clip": "WalkCycle"}],
    "transitions": [
      {"from": "Idle", "to": "Blink", "conditions": [{"param": "idleNum", "mode": "equals", "value": 3}]},
      {"from": "Blink", "to": "Idle", "exitTime": 1.0},
      {"from": "Idle", "to": "Walk", "exitTime": 0.5,
       "conditions": [{"param": "Action1"}, {"param": "Walk"}]},
      {"from": "Walk", "to": "Idle", "conditions": [{"param": "Walk", "mode": "ifNot"}]}
    ]}]
})";

// Sits on the same node as the animator and keeps event names in the order they arrive, so a test
// can check order and repeats as well as presence.
struct Recorder : eng::Component, eng::AnimationEventReceiver {
    ENG_COMPONENT(Recorder)
    std::vector<std::string> calls;
    std::string playOn;  // event that switches the animator to Walk from inside the event
    void OnAnimationEvent(std::string_view method) override {
        calls.emplace_back(method);
        // Runs while the animator is still stepping the clip that sent the event. The explicit
        // time 0 starts Walk from its beginning.
        if (method == playOn) node()->GetComponent<eng::Animator>()->Play("Walk", 0, 0.0f);
    }
};

// Text that is not JSON makes the parser throw, so what comes back through the error string
// concerns the controller's content. The name "test" is the one that later shows up in the
// animator's warnings.
std::shared_ptr<const eng::AnimatorController> Parse(const char* text, std::string& error) {
    return eng::AnimatorController::FromJson(nlohmann::json::parse(text), "test", error);
}

class AnimatorTest : public EngineFixture {
  protected:
    static constexpr double kDt = 0.125;  // exact in binary: clip times land on frames

    // The whole node tree stands before the controller is set, because curves are bound to nodes
    // by path and a node added later is not picked up until a rebind. A failed parse stops here
    // with its message, and the test body does not run.
    void SetUp() override {
        std::string error;
        controller = Parse(kCow, error);
        ASSERT_TRUE(controller) << error;
        cow = scene().CreateRoot("Cow");
        body = cow->AddChild("Body");
        eyes = body->AddChild("Eyes");
        recorder = cow->AddComponent<Recorder>();
        animator = cow->AddComponent<eng::Animator>();
        animator->SetController(controller);
    }
    std::shared_ptr<const eng::AnimatorController> controller;
    // Plain pointers into the scene. One test destroys the Eyes node, after which this pointer
    // must not be used and a new one takes its place.
    eng::Node *cow = nullptr, *body = nullptr, *eyes = nullptr;
    Recorder* recorder = nullptr;
    eng::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, LoopingClipMovesNamedNodesAndFiresEventsEachLoop) {
    // The default state is entered as soon as the controller is set, before a frame has run.
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(animator->GetCurrentClipName(), "Idle");
    // Three frames of 0.125 s. Body climbs from 0 to 1 over one second, so it stands at 0.375;
    // Tick at time 0 has fired and Half at 0.5 is still ahead.
    Run(0.375, kDt);
    EXPECT_FLOAT_EQ(body->localPosition().y, 0.375f);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Tick"});
    Run(1.0, kDt);  // t = 1.375: a whole loop later
    EXPECT_FLOAT_EQ(body->localPosition().y, 0.375f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Tick", "Half", "Tick"}));
    // Normalized time keeps counting whole loops, while the pose uses just the fraction: 1.375
    // here, sampled at 0.375.
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(), 1.375f);
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndExitTimes) {
    Run(0.25, kDt);
    animator->SetInteger("idleNum", 3);
    EXPECT_EQ(animator->GetInteger("idleNum"), 3);
    Frame(kDt);
    EXPECT_EQ(animator->GetCurrentStateName(), "Blink");
    EXPECT_FALSE(eyes->activeSelf());  // the new state's first pose
    // Cleared while Blink plays; left at 3, the condition would still hold on the return to Idle
    // and send it into Blink again.
    animator->SetInteger("idleNum", 0);
    Run(0.25, kDt);
    EXPECT_TRUE(eyes->activeSelf());
    // Half way through the 0.5 s clip, a scale going from 0 to 1 reads 0.5. The active flag
    // switches at its key at 0.25, which this frame meets exactly.
    EXPECT_FLOAT_EQ(eyes->localScale().y, 0.5f);
    Run(0.25, kDt);  // the once clip ends: its last event, then the exit-time transition
    EXPECT_EQ(recorder->calls.back(), "BlinkOver");
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(eyes->localScale().y, 1.0f);  // a finished clip leaves its last pose

    // Idle -> Walk needs the trigger and the bool, and only leaves at half a loop.
    Run(0.75, kDt);  // Idle at 0.75
    // Set after this loop's exit point at 0.5 has gone by, so the next chance to leave is at 1.5.
    // The trigger has to stay set across several frames until then.
    animator->SetTrigger("Action1");
    Run(0.5, kDt);  // 1.25: the trigger waits for the bool
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetBool("Walk", true);
    Run(0.125, kDt);  // 1.375: past this loop's exit point? no, 1.5 comes next
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    Run(0.125, kDt);  // 1.5
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    EXPECT_EQ(animator->GetCurrentClipName(), "WalkCycle");
    Run(1.0, kDt);
    // One second into a two-second turn of 360 degrees.
    EXPECT_NEAR(cow->localEulerAngles().y, 180.0f, 1e-3f);
    animator->SetBool("Walk", false);
    Frame(kDt);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    // The trigger was used up by the transition it fired.
    animator->SetBool("Walk", true);
    // A full second crosses the exit point at 0.5 with the bool set, so the spent trigger is what
    // holds Idle back.
    Run(1.0, kDt);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayRebindAndEventsThatSwitchState) {
    animator->Play("Walk", 0, 0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    // No frame has run since the call: playing with a start time applies the pose at once, half of
    // the 360 degree turn.
    EXPECT_NEAR(cow->localEulerAngles().y, 180.0f, 1e-3f);
    animator->Play("Walk");  // already playing: keeps its time
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(), 0.5f, 1e-6f);
    {
        eng::ScopedLogCapture log;
        animator->Play("Fly");
        EXPECT_TRUE(log->Contains(eng::LogLevel::Warning, "Animator: no state \"Fly\" in test"));
    }
    // An unknown state name leaves the current state playing.
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");

    // Nodes added after binding are found again by Rebind.
    eng::Destroy(eyes);
    Frame(kDt);
    eng::Node* newEyes = body->AddChild("Eyes");
    animator->Play("Blink", 0, 0.0f);
    Run(0.25, kDt);
    // Blink is at 0.25 s, where a bound node would have scale 0.5. The new node still has its own
    // scale of 1, as the binding was made before it existed.
    EXPECT_EQ(newEyes->localScale().y, 1.0f);
    animator->Rebind();
    Frame(kDt);
    // Rebinding keeps the clip's time: one more frame brings Blink to 0.375 s of 0.5, hence 0.75.
    EXPECT_FLOAT_EQ(newEyes->localScale().y, 0.75f);

    // An event handler may switch state; the rest of that clip's step is dropped.
    recorder->playOn = "BlinkOver";
    recorder->calls.clear();
    // This frame ends Blink at 0.5 s. Its exit transition would lead to Idle, so finding Walk
    // shows that the handler's choice wins.
    Run(0.125, kDt);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"BlinkOver"});
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, CloneAnimatesItsOwnNodes) {
    // Switched off before cloning so that the original holds still; any movement of its Body would
    // then come from the twin's animator. The twin is enabled explicitly for the same reason.
    animator->SetEnabled(false);
    auto copy = cow->Clone();
    eng::Node* twin = scene().AddRoot(std::move(copy));
    auto* twinAnimator = twin->GetComponent<eng::Animator>();
    ASSERT_NE(twinAnimator, nullptr);
    twinAnimator->SetEnabled(true);
    Run(0.5, kDt);
    EXPECT_FLOAT_EQ(twin->Find("Body")->localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(body->localPosition().y, 0.0f);
    EXPECT_EQ(twin->GetComponent<Recorder>()->calls, (std::vector<std::string>{"Tick", "Half"}));
}

TEST(AnimatorControllerTest, BadControllersNameThePath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Error paths count from zero: keys/1/0 is the time of the second key. Several clip cases also
    // have an empty layer list yet expect the clip's error, so clips must be checked before
    // layers.
    const Case cases[] = {
        {R"({"layers": []})", "/layers: no layers"},
        {R"({"layers": [{"states": [{"name": "A", "clip": "Run"}]}]})",
         "/layers/0/states/0/clip: unknown clip \"Run\""},
        {R"({"clips": [{"name": "A", "lenght": 1}], "layers": []})",
         "/clips/0/lenght: unknown field"},
        {R"({"clips": [{"name": "A", "length": "1"}], "layers": []})",
         "/clips/0/length: expected a number"},
        {R"({"clips": [{"name": "A", "length": 1, "curves": [{"property": "position",
             "keys": [[0.5, 0, 0, 0], [0.2, 1, 1, 1]]}]}], "layers": []})",
         "/clips/0/curves/0/keys/1/0: keys out of time order"},
        {R"({"clips": [{"name": "A", "length": 1, "curves": [{"property": "colour", "keys": []}]}],
             "layers": []})",
         "/clips/0/curves/0/property: unknown property \"colour\""},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
             "transitions": [{"from": "A", "to": "B"}]}]})",
         "/layers/0/transitions/0: needs conditions or an exit time"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "layers": [{"states": [{"name": "A"}],
             "transitions": [{"from": "*", "to": "A", "conditions": [{"param": "T", "mode": "equals", "value": 1}]}]}]})",
         "/layers/0/transitions/0/conditions/0/mode: a trigger only takes \"if\""},
        {R"({"layers": [{"states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "Nope"}]}]}]})",
         "/layers/0/transitions/0/conditions/0/param: unknown parameter \"Nope\""},
        {R"([1, 2])", "/: expected an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Parse(c.json, error), nullptr) << c.json;
        // Compares just the beginning, so a message may carry further detail after the expected
        // text.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
    }
}

// ------------------------------------------------------------- particles

class ParticleTest : public EngineFixture {};

TEST_F(ParticleTest, BurstsLiveOutTheirLifetimeAndPooledEffectsReplayCleanly) {
    eng::Node* fx = scene().CreateRoot("LevelUpFx");
    // Inactive while the settings are filled in, so that activation starts the play with these
    // values.
    fx->SetActive(false);
    auto* ps = fx->AddComponent<eng::ParticleSystem>();
    ps->burst = 20;
    ps->rateOverTime = 40.0f;
    ps->duration = 0.5f;
    ps->startLifetime = 1.0f;
    ps->startSpeed = 2.0f;
    ps->spread = 30.0f;
    ps->gravity = 1.0f;
    ps->maxParticles = 64;
    ps->startColor = {1, 1, 0, 1};
    ps->endColor = {1, 1, 0, 0};
    ps->seed = 7;
    fx->SetActive(true);  // play on awake
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 20);
    // Kept to compare after the pool round trip. The count grows from 20 to 40 in between, so the
    // buffer must have room from the start and never move.
    const auto* storage = ps->particles().data();
    Run(0.5, 0.125);
    EXPECT_EQ(ps->particleCount(), 40);  // the burst plus 0.5 s at 40 per second
    EXPECT_FALSE(ps->isEmitting());
    // Upper bound on speed: the start speed of 2 plus half a second of falling at 9.81, if both
    // pointed the same way.
    for (const eng::Particle& p : ps->particles())
        EXPECT_LT(glm::length(p.velocity), 2.0f + 9.81f * 0.5f + 1e-3f);
    EXPECT_NEAR(ps->particles()[0].color.a, 0.5f, 1e-5f);  // the burst is half way through its life
    Run(0.5, 0.125);                                       // the burst dies at 1 s
    EXPECT_EQ(ps->particleCount(), 20);
    // Emission ended at 0.5 s, but the system counts as playing while particles from a finished
    // run are alive.
    EXPECT_TRUE(ps->isPlaying());
    Run(0.5, 0.125);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // Back to the pool mid-play and out again: a fresh play, same storage.
    Run(0.1, 0.1);
    fx->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    fx->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_EQ(ps->particles().data(), storage);
    ps->Stop();
    // An explicit stop ends playing at once, even with 20 particles still in the air.
    EXPECT_FALSE(ps->isPlaying());
    Run(0.25, 0.125);
    // Had emission gone on, 0.25 s at 40 per second would have added ten.
    EXPECT_EQ(ps->particleCount(), 20);  // live particles finish, none are added
}

// Played while no frame is shown, an effect waits: no particles until frames
// are shown again, then the same ones a play while shown would have made.
TEST_F(ParticleTest, APlayWhileNothingIsShownStartsWithTheFirstShownStep) {
    auto make = [&](const char* name) {
        auto* ps = scene().CreateRoot(name)->AddComponent<eng::ParticleSystem>();
        ps->playOnAwake = false;
        ps->burst = 8;
        ps->rateOverTime = 0.0f;
        ps->seed = 11;
        return ps;
    };
    eng::ParticleSystem* shown = make("Shown");
    eng::ParticleSystem* waiting = make("Waiting");
    shown->Play();
    engine().scenes().SetPresenting(false);
    waiting->Play();
    EXPECT_EQ(waiting->particleCount(), 0);
    EXPECT_TRUE(waiting->isPlaying());
    Run(0.5, 0.125);  // not stepped: it only changes the picture
    EXPECT_EQ(waiting->particleCount(), 0);

    engine().scenes().SetPresenting(true);
    Frame(0.125);
    ASSERT_EQ(waiting->particleCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(waiting->particles()[i].velocity, shown->particles()[i].velocity) << i;

    // Stopped with a clear before it was shown: nothing comes of it.
    engine().scenes().SetPresenting(false);
    waiting->Play();
    waiting->Stop(true);
    engine().scenes().SetPresenting(true);
    Frame(0.125);
    EXPECT_EQ(waiting->particleCount(), 0);
}

TEST_F(ParticleTest, ConeSpreadAndLoopingEmission) {
    eng::Node* fx = scene().CreateRoot("Sweat");
    fx->SetEulerAngles({90, 0, 0});  // tipped over: its up axis points along world z
    auto* ps = fx->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    ps->duration = 0.25f;
    ps->burst = 5;
    ps->rateOverTime = 0.0f;
    ps->spread = 10.0f;
    // Far longer than the one-second run, so no particle dies and the total counts each burst.
    ps->startLifetime = 10.0f;
    ps->seed = 3;
    ps->Play();
    Run(1.0, 0.125);
    EXPECT_EQ(ps->particleCount(), 25);  // a burst per loop: at 0, .25, .5, .75, 1
    const glm::vec3 axis = fx->rotation() * glm::vec3(0, 1, 0);
    // The dot product of two unit vectors is the cosine of the angle between them, so a larger
    // value means closer to the axis. Spread is thus measured from the axis outwards, and the cone
    // follows the node's rotation.
    for (const eng::Particle& p : ps->particles())
        EXPECT_GT(glm::dot(glm::normalize(p.velocity), axis),
                  std::cos(glm::radians(10.0f)) - 1e-4f);
}

}  // namespace
