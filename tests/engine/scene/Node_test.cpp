/*
 * Drives a small scene frame by frame and checks component lifecycle, activation, handles,
 * cloning, transforms and the walk that calls Update. Probe writes its callbacks to the running
 * test's event list and counts its updates, so tests can compare either the exact order or the
 * number of calls. Frame moves a manual clock and then runs the engine, which makes time
 * repeatable. Destroyed nodes live on until the end of a frame, so raw pointers to them must not
 * be used after it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

// Null outside a running test. The engine is torn down after TearDown, so callbacks made then are
// dropped.
std::vector<std::string>* g_events = nullptr;

class Probe : public eng::Component {
    ENG_COMPONENT(Probe)
    std::string tag = "p";
    int updates = 0;
    eng::Handle<eng::Node> buddy;

  protected:
    void Say(const char* what) {
        if (g_events) g_events->push_back(tag + "." + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override {
        ++updates;
        Say("Update");
    }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    // Without the remap, the copy's buddy would still point into the original tree.
    void OnCloned(const CloneMap& map) override { Remap(buddy, map); }
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
    void Frame() {
        // The clock moves first, so the frame sees a step of a sixtieth of a second.
        clock->Advance(1.0 / 60);
        engine.Frame();
    }
    std::vector<std::string> events;
    // Members are built in this order: the engine needs the clock, and the scene reference needs
    // the engine.
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine{{clock, nullptr}};
    eng::Scene& scene = engine.scenes().active();
};

TEST_F(SceneTest, LifecycleRunsInOrderAndOnlyInLoadedScenes) {
    // A detached tree (a template) never wakes.
    auto detached = std::make_unique<eng::Node>("template");
    detached->AddComponent<Probe>()->tag = "t";
    EXPECT_TRUE(events.empty());

    eng::Node* n = scene.CreateRoot("n");
    n->AddComponent<Probe>();
    Frame();
    Frame();
    // Switching off and on again gives OnDisable and OnEnable, but no second Awake or Start.
    n->SetActive(false);
    n->SetActive(true);
    eng::Destroy(n);
    EXPECT_EQ(events.back(), "p.OnEnable");  // destruction waits for the end of the frame
    Frame();
    EXPECT_EQ(events,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                        "p.LateUpdate", "p.Update", "p.LateUpdate", "p.OnDisable",
                                        "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(scene.rootCount(), 0);
}

TEST_F(SceneTest, InactiveParentHoldsBackChildrenUntilActivated) {
    eng::Node* parent = scene.CreateRoot("parent");
    parent->SetActive(false);
    eng::Node* child = parent->AddChild("child");
    auto* p = child->AddComponent<Probe>();
    Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    Frame();
    // The frame run while the parent was inactive added nothing to the count.
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(events.front(), "p.Awake");
}

TEST_F(SceneTest, HandlesReadNullAtOnceAfterDestroy) {
    eng::Node* root = scene.CreateRoot("root");
    eng::Node* child = root->AddChild("child");
    auto* probe = child->AddComponent<Probe>();
    eng::Handle<eng::Node> hn(child);
    eng::Handle<Probe> hp(probe);
    // Destroying the root also marks the child and its component, so both handles read null
    // although the objects are still there until the frame ends.
    eng::Destroy(root);
    EXPECT_FALSE(hn);
    EXPECT_FALSE(hp);
    Frame();  // no Update for a node marked for destruction
    EXPECT_EQ(std::count(events.begin(), events.end(), "p.Update"), 0);
    EXPECT_EQ(events.back(), "p.OnDestroy");
}

TEST_F(SceneTest, FindByPathAndRecursion) {
    eng::Node* root = scene.CreateRoot("Root");
    eng::Node* close = root->AddChild("BG")->AddChild("btnClose");
    // The path starts below the node it is called on, so "Root" is left out here, while Path
    // includes it.
    EXPECT_EQ(root->Find("BG/btnClose"), close);
    EXPECT_EQ(root->Find("BG/missing"), nullptr);
    EXPECT_EQ(root->FindByRecursion("btnClose"), close);
    EXPECT_EQ(close->Path(), "Root/BG/btnClose");
}

TEST_F(SceneTest, CloneCopiesStateAndFollowsHandlesIntoTheCopy) {
    eng::Node* root = scene.CreateRoot("orig");
    eng::Node* inner = root->AddChild("inner");
    inner->SetLocalPosition({1, 2, 3});
    auto* p = root->AddComponent<Probe>();
    p->tag = "copyme";
    // The buddy lies inside the cloned tree, so the clone map has a counterpart for it.
    p->buddy = inner;
    auto copy = root->Clone();
    auto* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->tag, "copyme");
    EXPECT_EQ(cp->buddy.Get(), copy->Find("inner"));
    EXPECT_EQ(copy->Find("inner")->localPosition(), glm::vec3(1, 2, 3));
    // The copy belongs to no scene yet, so it has not woken.
    EXPECT_FALSE(cp->awoken());
}

TEST_F(SceneTest, ReparentKeepsWorldPlacement) {
    eng::Node* a = scene.CreateRoot("a");
    a->SetLocalPosition({10, 0, 0});
    a->SetLocalEulerAngles({0, 90, 0});
    eng::Node* b = scene.CreateRoot("b");
    b->SetLocalPosition({0, 0, 5});
    // With true, b's local values are recomputed. Had its local (0, 0, 5) been kept, the turned
    // parent would put it at (15, 0, 0).
    b->SetParent(a, true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->position(), glm::vec3(0, 0, 5), 1e-4f)));
    // Yaw 90 turns forward (+z) to +x in this left-handed, y-up space.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a->forward(), glm::vec3(1, 0, 0), 1e-5f)));
}

// The world matrix is kept while nothing above moves; a move, a turn, a new
// scale or a new parent anywhere above makes it (and its stamp) new.
TEST_F(SceneTest, WorldMatrixFollowsEveryChangeAbove) {
    eng::Node* a = scene.CreateRoot("a");
    eng::Node* b = a->AddChild("b");
    eng::Node* c = b->AddChild("c");
    c->SetLocalPosition({0, 0, 1});
    // The fourth column of a glm matrix holds the translation.
    const auto at = [&] { return glm::vec3(c->worldMatrix()[3]); };
    EXPECT_EQ(at(), glm::vec3(0, 0, 1));
    const std::uint64_t kept = c->worldStamp();
    EXPECT_EQ(at(), glm::vec3(0, 0, 1));
    EXPECT_EQ(c->worldStamp(), kept);

    a->SetLocalPosition({5, 0, 0});
    EXPECT_EQ(at(), glm::vec3(5, 0, 1));
    EXPECT_NE(c->worldStamp(), kept);
    // The turn takes c's offset from (0, 0, 1) to (1, 0, 0), and a adds 5, which gives 6.
    b->SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(at(), glm::vec3(6, 0, 0), 1e-5f)));
    // The scale doubles the offset below a but not a's own position: 5 + 2 * 1 = 7.
    a->SetLocalScale(glm::vec3(2));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(at(), glm::vec3(7, 0, 0), 1e-5f)));

    eng::Node* d = scene.CreateRoot("d");
    d->SetLocalPosition({0, 3, 0});
    // With false, b keeps its local turn and loses a's position and scale, so c is at d plus (1,
    // 0, 0).
    b->SetParent(d, false);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(at(), glm::vec3(1, 3, 0), 1e-5f)));
    b->SetParent(nullptr, false);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(at(), glm::vec3(1, 0, 0), 1e-5f)));
}

// The frame walk skips subtrees without updating components; moving, adding,
// disabling and destroying must keep that bookkeeping right.
TEST_F(SceneTest, UpdatesFollowComponentsWhereverTheyMove) {
    // Overrides no frame callback, so a subtree holding nothing else can be skipped.
    struct Passive : eng::Component {
        ENG_COMPONENT(Passive)
    };
    eng::Node* a = scene.CreateRoot("a");
    eng::Node* b = scene.CreateRoot("b");
    a->AddComponent<Passive>();
    // Two levels down, so the bookkeeping has to reach a through a node that has no components.
    eng::Node* deep = a->AddChild("x")->AddChild("y");
    deep->AddComponent<Passive>();
    auto* p = deep->AddComponent<Probe>();
    EXPECT_FALSE(a->GetComponent<Passive>()->NeedsFrameCalls());
    EXPECT_TRUE(p->NeedsFrameCalls());
    Frame();
    EXPECT_EQ(p->updates, 1);
    deep->SetParent(b);
    Frame();
    EXPECT_EQ(p->updates, 2);
    p->SetEnabled(false);
    Frame();
    p->SetEnabled(true);
    auto moved = deep->Detach();
    Frame();
    // Neither the frame spent disabled nor the one spent detached adds an update.
    EXPECT_EQ(p->updates, 2);
    a->AddChild(std::move(moved));
    Frame();
    EXPECT_EQ(p->updates, 3);
    auto* late = a->AddChild("late")->AddComponent<Probe>();
    Frame();
    EXPECT_EQ(late->updates, 1);
    // Both probes sit under a, so removing this one must not make the walk skip the other; late
    // goes from 1 to 3 in two frames.
    eng::Destroy(deep);
    Frame();
    Frame();
    EXPECT_EQ(late->updates, 3);
}

// With no frame shown, what only draws sits out, in whatever subtree it
// ends up, and the logic beside it keeps running.
TEST_F(SceneTest, PresentationOffSkipsOnlyWhatIsDrawn) {
    // Behaves like Probe except for this answer, so a difference in the counts comes from
    // presentation alone.
    struct Look : Probe {
        ENG_COMPONENT(Look)
        bool PresentationOnly() const override { return true; }
    };
    eng::Node* root = scene.CreateRoot("root");
    eng::Node* rig = root->AddChild("rig");
    auto* look = rig->AddComponent<Look>();
    auto* logic = root->AddChild("logic")->AddComponent<Probe>();
    engine.scenes().SetPresenting(false);
    Frame();
    EXPECT_EQ(look->updates, 0);
    EXPECT_EQ(logic->updates, 1);
    // Moved under the logic's node, where the walk does go.
    rig->SetParent(logic->node());
    Frame();
    // The walk now enters this subtree for the logic probe, so the drawn component has to be
    // skipped by itself and not with its subtree.
    EXPECT_EQ(look->updates, 0);
    EXPECT_EQ(logic->updates, 2);
    rig->SetParent(root);
    engine.scenes().SetPresenting(true);
    Frame();
    EXPECT_EQ(look->updates, 1);
    EXPECT_EQ(logic->updates, 3);
    // A logic component joining the rig is walked to even with presentation off.
    auto* rigLogic = rig->AddComponent<Probe>();
    // The rig held nothing but drawn components until now; the new probe must make the walk enter
    // it, while look stays at 1.
    engine.scenes().SetPresenting(false);
    Frame();
    EXPECT_EQ(rigLogic->updates, 1);
    EXPECT_EQ(look->updates, 1);
}

TEST(EulerTest, RoundTripsThroughQuaternions) {
    const glm::vec3 cases[] = {{0, 0, 0}, {17, 0, 0}, {10, 20, 30}, {350, 45, 5}, {0, 270, 0}};
    for (auto c : cases) {
        // Angles are compared as numbers and not as rotations, so 350 must come back as 350 and
        // not as -10.
        glm::vec3 back = eng::QuatToEuler(eng::EulerToQuat(c));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(back, c, 1e-3f)))
            << c.x << "," << c.y << "," << c.z << " -> " << back.x << "," << back.y << ","
            << back.z;
    }
}

}  // namespace
