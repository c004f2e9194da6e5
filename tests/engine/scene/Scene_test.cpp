#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace {

// One line per frame: "a.S a.U ... a.L" (Start, Update, LateUpdate).
std::string* g_line = nullptr;

class Actor : public eng::Component {
    ENG_COMPONENT(Actor)
    std::string tag;
    // Runs once, inside the next Update (or LateUpdate) of this component.
    std::function<void()> onUpdate;
    std::function<void()> onLate;

  protected:
    void Say(const char* what) {
        if (!g_line) return;
        if (!g_line->empty()) *g_line += ' ';
        *g_line += tag + "." + what;
    }
    void Start() override { Say("S"); }
    void Update() override {
        Say("U");
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
    void LateUpdate() override {
        Say("L");
        if (auto f = std::exchange(onLate, nullptr)) f();
    }
};

// Roots a, b (child b1), c, and d inactive; every node carries an Actor and
// every one but d has run a first frame. The case's action runs inside b's
// Update (or LateUpdate) of the second frame.
struct World {
    eng::Scene& scene;
    eng::Node *a, *b, *b1, *c, *d;
    Actor* Of(eng::Node* n) { return n->GetComponent<Actor>(); }
    Actor* Put(eng::Node* n, std::string tag) {
        auto* actor = n->AddComponent<Actor>();
        actor->tag = std::move(tag);
        return actor;
    }
    eng::Node* Root(const char* name) {
        eng::Node* n = scene.CreateRoot(name);
        Put(n, name);
        return n;
    }
    explicit World(eng::Scene& s) : scene(s) {
        a = Root("a");
        b = Root("b");
        b1 = b->AddChild("b1");
        Put(b1, "b1");
        c = Root("c");
        d = Root("d");
        d->SetActive(false);
    }
};

struct WalkCase {
    const char* name;
    std::function<void(World&, eng::Engine&)> action;
    bool inLate;
    const char* second;  // the frame the action runs in
    const char* third;
};

// An engine whose frames say what they called, in order.
class RecordedFrames {
  protected:
    std::string Frame() {
        std::string line;
        g_line = &line;
        clock->Advance(1.0 / 60);
        engine.Frame();
        g_line = nullptr;
        return line;
    }
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine{{clock, nullptr}};
};

class SceneWalkTest : public ::testing::TestWithParam<WalkCase>, protected RecordedFrames {};

TEST_P(SceneWalkTest, ChangesDuringTheWalkReachWhatIsStillAhead) {
    const WalkCase& tc = GetParam();
    World w(engine.scenes().active());
    ASSERT_EQ(Frame(), "a.S a.U b.S b.U b1.S b1.U c.S c.U a.L b.L b1.L c.L");
    auto run = [&] { tc.action(w, engine); };
    (tc.inLate ? w.Of(w.b)->onLate : w.Of(w.b)->onUpdate) = run;
    EXPECT_EQ(Frame(), tc.second);
    EXPECT_EQ(Frame(), tc.third);
}

using W = World&;
using E = eng::Engine&;
const WalkCase kWalkCases[] = {
    {"Nothing", [](W, E) {}, false, "a.U b.U b1.U c.U a.L b.L b1.L c.L",
     "a.U b.U b1.U c.U a.L b.L b1.L c.L"},
    {"LaterRootDeactivated", [](W w, E) { w.c->SetActive(false); }, false,
     "a.U b.U b1.U a.L b.L b1.L", "a.U b.U b1.U a.L b.L b1.L"},
    {"OwnChildDeactivated", [](W w, E) { w.b1->SetActive(false); }, false,
     "a.U b.U c.U a.L b.L c.L", "a.U b.U c.U a.L b.L c.L"},
    {"LaterComponentDisabled", [](W w, E) { w.Of(w.c)->SetEnabled(false); }, false,
     "a.U b.U b1.U a.L b.L b1.L", "a.U b.U b1.U a.L b.L b1.L"},
    {"LaterRootActivated", [](W w, E) { w.d->SetActive(true); }, false,
     "a.U b.U b1.U c.U d.S d.U a.L b.L b1.L c.L d.L", "a.U b.U b1.U c.U d.U a.L b.L b1.L c.L d.L"},
    {"LaterRootDestroyed", [](W w, E) { eng::Destroy(w.c); }, false, "a.U b.U b1.U a.L b.L b1.L",
     "a.U b.U b1.U a.L b.L b1.L"},
    {"LaterRootDestroyedNow", [](W w, E) { eng::DestroyNow(w.c); }, false,
     "a.U b.U b1.U a.L b.L b1.L", "a.U b.U b1.U a.L b.L b1.L"},
    {"OwnChildDestroyedNow", [](W w, E) { eng::DestroyNow(w.b1); }, false,
     "a.U b.U c.U a.L b.L c.L", "a.U b.U c.U a.L b.L c.L"},
    {"ComponentAddedAhead", [](W w, E) { w.Put(w.c, "n"); }, false,
     "a.U b.U b1.U c.U n.S n.U a.L b.L b1.L c.L n.L", "a.U b.U b1.U c.U n.U a.L b.L b1.L c.L n.L"},
    {"ComponentAddedBehind", [](W w, E) { w.Put(w.a, "n"); }, false,
     "a.U b.U b1.U c.U a.L b.L b1.L c.L", "a.U n.S n.U b.U b1.U c.U a.L n.L b.L b1.L c.L"},
    {"ComponentAddedBesideItself", [](W w, E) { w.Put(w.b, "n"); }, false,
     "a.U b.U n.S n.U b1.U c.U a.L b.L n.L b1.L c.L", "a.U b.U n.U b1.U c.U a.L b.L n.L b1.L c.L"},
    {"ChildAdded", [](W w, E) { w.Put(w.b->AddChild("n"), "n"); }, false,
     "a.U b.U b1.U n.S n.U c.U a.L b.L b1.L n.L c.L", "a.U b.U b1.U n.U c.U a.L b.L b1.L n.L c.L"},
    {"RootAdded", [](W w, E) { w.Root("n"); }, false,
     "a.U b.U b1.U c.U n.S n.U a.L b.L b1.L c.L n.L", "a.U b.U b1.U c.U n.U a.L b.L b1.L c.L n.L"},
    {"LaterRootMovedBehind", [](W w, E) { w.c->SetParent(w.a); }, false,
     "a.U b.U b1.U a.L c.L b.L b1.L", "a.U c.U b.U b1.U a.L c.L b.L b1.L"},
    {"OwnChildMovedAhead", [](W w, E) { w.b1->SetParent(w.c); }, false,
     "a.U b.U c.U b1.U a.L b.L c.L b1.L", "a.U b.U c.U b1.U a.L b.L c.L b1.L"},
    {"MovedToThePersistentScene", [](W w, E e) { e.scenes().DontDestroyOnLoad(w.c); }, false,
     "a.U b.U b1.U c.L a.L b.L b1.L", "c.U a.U b.U b1.U c.L a.L b.L b1.L"},
    {"ComponentAddedInLateUpdate", [](W w, E) { w.Put(w.c, "n"); }, true,
     "a.U b.U b1.U c.U a.L b.L b1.L c.L", "a.U b.U b1.U c.U n.S n.U a.L b.L b1.L c.L n.L"},
    {"LaterRootDeactivatedInLateUpdate", [](W w, E) { w.c->SetActive(false); }, true,
     "a.U b.U b1.U c.U a.L b.L b1.L", "a.U b.U b1.U a.L b.L b1.L"},
    {"ChildWhoseStartDisablesIt",
     [](W w, E) {
         struct Shy : Actor {
             ENG_COMPONENT(Shy)
             void Start() override {
                 Actor::Start();
                 SetEnabled(false);
             }
         };
         w.b->AddChild("n")->AddComponent<Shy>()->tag = "n";
     },
     false, "a.U b.U b1.U n.S c.U a.L b.L b1.L c.L", "a.U b.U b1.U c.U a.L b.L b1.L c.L"},
};

INSTANTIATE_TEST_SUITE_P(Walk, SceneWalkTest, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct Passive : eng::Component {
    ENG_COMPONENT(Passive)
};

class SceneOrderTest : public ::testing::Test, protected RecordedFrames {
  protected:
    Actor* Put(eng::Node* n, const char* tag) {
        auto* actor = n->AddComponent<Actor>();
        actor->tag = tag;
        return actor;
    }
    eng::Scene& scene = engine.scenes().active();
};

// Changes between frames that move nothing with frame calls still reorder
// or shift what the next frame walks.
TEST_F(SceneOrderTest, ReorderedNodesAreWalkedInTheirNewOrder) {
    eng::Node* top = scene.CreateRoot("top");
    for (const char* name : {"a", "b", "c"}) Put(top->AddChild(name), name);
    Put(scene.CreateRoot("r"), "r");
    Frame();
    top->GetChild(2)->SetAsFirstSibling();
    EXPECT_EQ(Frame(), "c.U a.U b.U r.U c.L a.L b.L r.L");
    scene.roots()[1]->SetAsFirstSibling();
    EXPECT_EQ(Frame(), "r.U c.U a.U b.U r.L c.L a.L b.L");
}

TEST_F(SceneOrderTest, AWalkChangedAfterAComponentWentBeforeItStillReachesTheRest) {
    eng::Node* n = scene.CreateRoot("n");
    auto* passive = n->AddComponent<Passive>();
    Actor* y = Put(n, "y");
    Put(n, "z");
    Frame();
    eng::DestroyNow(passive);
    y->onUpdate = [&] { Put(scene.CreateRoot("r"), "r"); };
    EXPECT_EQ(Frame(), "y.U z.U r.S r.U y.L z.L r.L");
}

}  // namespace
