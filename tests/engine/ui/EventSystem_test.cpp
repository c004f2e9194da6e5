/*
 * Tests which object a pointer reaches and which events follow. The tests build canvases, images
 * and colliders, turn canvas points into pixels with Screen, then ask RaycastAll for the hits or
 * send taps through the input driver and read what the handlers recorded. Canvas points start at
 * the centre with y up, pixels at the top left with y down. A canvas unit is 0.01 world units and
 * the canvas plane lies 100 from its camera, which explains the collider positions and sizes used
 * further on.
 */
#include <vector>

#include "engine/anim/Physics.h"
#include "engine/render/Camera.h"
#include "support/UiFixture.h"

namespace {

using eng::EventSystem;
using eng::PointerEventData;

class UiEventsTest : public UiTest {};

TEST_F(UiEventsTest, StandardRaycasterReportsEveryHitFrontFirst) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* back = AddImage(canvas, "Back", {0, 0}, {400, 400});
    eng::Image* front = AddImage(canvas, "Front", {50, 0}, {100, 100});
    eng::Image* ghost = AddImage(canvas, "Ghost", {50, 0}, {100, 100});
    // Added last, Ghost would head the list if this flag did not take it out.
    ghost->raycastTarget = false;
    AddImage(canvas, "Elsewhere", {300, 300}, {50, 50});

    PointerEventData d;
    d.position = Screen({50, 0});
    std::vector<eng::RaycastResult> hits;
    EventSystem::Get().RaycastAll(d, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), front->node());
    EXPECT_EQ(hits[1].gameObject.Get(), back->node());
    EXPECT_NEAR(hits[0].distance, 100.0f, 1e-3f);

    // Off the screen nothing is hit, even where a graphic would be.
    d.position = {-5, 10};
    // The vector still holds the two earlier hits, so RaycastAll has to replace its contents, not
    // add to them.
    EventSystem::Get().RaycastAll(d, hits);
    EXPECT_TRUE(hits.empty());
}

// On a landscape window the design area is a centred column: an element at
// the top-right corner of the design is hit where it is drawn, and a tap in
// the side band beyond it reaches no canvas graphic, however wide the canvas'
// stretched children are.
TEST_F(UiEventsTest, LandscapeTapsHitTheCentredDesignArea) {
    input.SetScreen({1280, 720});
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* corner = AddImage(canvas, "Corner", {0, 0}, {100, 100});
    auto* rt = corner->node()->GetComponent<eng::RectTransform>();
    // Anchors and pivot at (1, 1) pin the image's top-right corner to that of the design, which
    // puts its centre 50 units in from both edges.
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    eng::Image* fill = AddImage(canvas, "Fill", {0, 0}, {0, 0});
    fill->node()->GetComponent<eng::RectTransform>()->Stretch();
    // Drawn first and so beneath Corner; as the last sibling the stretched image would be the
    // first hit.
    fill->node()->SetAsFirstSibling();

    // The height sets the scale: 720 / 1334 is about 0.54 pixels per unit, so the 750-unit column
    // is about 405 pixels wide and ends near x = 842.
    const float s = 720.0f / 1334.0f;
    const float right = 640.0f + 375.0f * s;  // the design area's right edge in pixels
    PointerEventData d;
    std::vector<eng::RaycastResult> hits;
    d.position = {right - 50 * s, 50 * s};
    EventSystem::Get().RaycastAll(d, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject.Get(), corner->node());
    // About x = 862: outside the column but well inside the 1280-pixel window, so it is the design
    // area that rules Fill out here, not the screen edge.
    d.position = {right + 20, 50 * s};
    EventSystem::Get().RaycastAll(d, hits);
    EXPECT_TRUE(hits.empty());
    // The whole design height is on the screen.
    EXPECT_NEAR(Screen({0, 667}).y, 0.0f, 1e-3f);
    EXPECT_NEAR(Screen({0, -667}).y, 720.0f, 1e-3f);
}

TEST_F(UiEventsTest, HiddenBlockedAndScaledAwayGraphicsAreNotHit) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* img = AddImage(canvas, "Img", {0, 0}, {100, 100});
    PointerEventData d;
    d.position = Screen({0, 0});
    std::vector<eng::RaycastResult> hits;
    // Holds d by reference, so changing d.position between calls is enough to probe another point.
    auto hitCount = [&] {
        EventSystem::Get().RaycastAll(d, hits);
        return hits.size();
    };
    EXPECT_EQ(hitCount(), 1u);
    img->node()->SetActive(false);
    EXPECT_EQ(hitCount(), 0u);
    img->node()->SetActive(true);
    // The group sits on the canvas, not on the image, so its flag has to reach graphics further
    // down.
    auto* group = canvas->AddComponent<eng::CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(hitCount(), 0u);
    group->blocksRaycasts = true;
    img->node()->SetLocalScale(glm::vec3(0.0f));
    EXPECT_EQ(hitCount(), 0u);
    img->node()->SetLocalScale(glm::vec3(0.5f));  // 50 x 50 around the centre
    EXPECT_EQ(hitCount(), 1u);
    // At half scale the image reaches 25 units from its centre; at full scale 30 would still have
    // been inside.
    d.position = Screen({30, 0});
    EXPECT_EQ(hitCount(), 0u);
    // Turned away from the camera.
    d.position = Screen({0, 0});
    // Half a turn about y leaves the image's outline where it was, so its facing alone must rule
    // it out.
    img->node()->SetLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(hitCount(), 0u);
}

TEST_F(UiEventsTest, HigherCanvasComesFirst) {
    eng::Node* low = MakeCanvas("Low", 0);
    // The second argument is the sorting order: at the same point 10 comes before 0.
    eng::Node* high = MakeCanvas("High", 10);
    AddImage(low, "A", {0, 0}, {100, 100});
    eng::Image* b = AddImage(high, "B", {0, 0}, {100, 100});
    PointerEventData d;
    d.position = Screen({0, 0});
    std::vector<eng::RaycastResult> hits;
    EventSystem::Get().RaycastAll(d, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), b->node());
}

// Writes a word for each pointer event in order of arrival. The log pointer must be set before
// input reaches the node, as the handlers write straight through it.
struct PointerRecorder : eng::Component,
                         eng::IPointerDownHandler,
                         eng::IPointerUpHandler,
                         eng::IPointerClickHandler,
                         eng::IBeginDragHandler,
                         eng::IDragHandler,
                         eng::IEndDragHandler {
    ENG_COMPONENT(PointerRecorder)
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { log->push_back("begin"); }
    void OnDrag(PointerEventData&) override { log->push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log->push_back("end"); }
};

TEST_F(UiEventsTest, ClickNeedsReleaseOnThePressedNodeWithinTheThreshold) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* img = AddImage(canvas, "Target", {0, 0}, {300, 300});
    AddImage(canvas, "Other", {0, 400}, {100, 100});
    std::vector<std::string> log;
    img->node()->AddComponent<PointerRecorder>()->log = &log;

    struct Case {
        const char* name;
        glm::vec2 release;  // canvas point; press is always at the centre
        std::vector<std::string> expect;
    };
    // Here a pixel is a unit and the threshold is 10. (6, 6) is about 8.5 away and remains a
    // click; (30, 0) is still on the image, but has become a drag and so gives no click.
    const Case cases[] = {
        {"still", {0, 0}, {"down", "up", "click"}},
        {"within threshold", {6, 6}, {"down", "up", "click"}},
        {"past threshold", {30, 0}, {"down", "begin", "drag", "up", "end"}},
        {"released elsewhere", {0, 400}, {"down", "begin", "drag", "up", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        input.Press(Screen({0, 0}));
        // No Move is sent in between: the release position itself has to begin the drag and report
        // it once, before up and end.
        input.Release(Screen(c.release));
        EXPECT_EQ(log, c.expect);
    }
    // Releasing must also forget the pointer, or later presses would start from a wrong count.
    EXPECT_EQ(EventSystem::Get().pointerCount(), 0);
}

TEST_F(UiEventsTest, DragThresholdScalesWithTheScreen) {
    // Set before the canvas is built and Screen is called, because pixel positions depend on the
    // screen size.
    input.SetScreen({1500, 2668});  // two pixels per design unit
    EXPECT_FLOAT_EQ(EventSystem::Get().dragThresholdPixels(), 20.0f);
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* img = AddImage(canvas, "Target", {0, 0}, {300, 300});
    std::vector<std::string> log;
    img->node()->AddComponent<PointerRecorder>()->log = &log;
    const glm::vec2 p = Screen({0, 0});
    input.Press(p);
    // 15 pixels are 7.5 units at this scale, under the threshold of 20 pixels or 10 units. On a
    // screen with one pixel per unit the same move would be a drag.
    input.Move(p + glm::vec2(15, 0));
    input.Release(p + glm::vec2(15, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(UiEventsTest, ButtonClicksOnlyWhenInteractable) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* img = AddImage(canvas, "Btn", {0, 0}, {200, 80});
    auto* btn = img->node()->AddComponent<eng::Button>();
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    input.Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    btn->SetInteractable(false);
    input.Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    // Switched back on first, so that the group on the parent is all that can stop the third tap.
    btn->SetInteractable(true);
    canvas->AddComponent<eng::CanvasGroup>()->interactable = false;
    input.Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    // The button's state takes in the group as well as its own flag, which is true here.
    EXPECT_EQ(btn->currentState(), eng::Button::State::Disabled);
}

TEST_F(UiEventsTest, ButtonTintFollowsThePress) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* img = AddImage(canvas, "Btn", {0, 0}, {200, 80});
    auto* btn = img->node()->AddComponent<eng::Button>();
    // With no fade the tint is final as soon as the press is handled, so the checks need no frames
    // in between.
    btn->colors.fadeDuration = 0;
    input.Press(Screen({0, 0}));
    EXPECT_EQ(img->tint, btn->colors.pressedColor);
    input.Release(Screen({0, 0}));
    EXPECT_EQ(img->tint, btn->colors.normalColor);
}

TEST_F(UiEventsTest, EventTriggerEntriesAndPointerCount) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* img = AddImage(canvas, "Touch", {0, 0}, {750, 1334});
    auto* trig = img->node()->AddComponent<eng::EventTrigger>();
    std::vector<std::string> log;
    for (auto [kind, name] : {std::pair{eng::EventTriggerType::PointerDown, "down"},
                              std::pair{eng::EventTriggerType::Drag, "drag"},
                              std::pair{eng::EventTriggerType::PointerUp, "up"}}) {
        eng::EventTrigger::Entry e;
        e.eventID = kind;
        // The listener runs long after the loop, so it keeps its own copy of the name; the log is
        // shared by reference.
        e.callback.AddListener([&log, n = std::string(name)](PointerEventData& d) {
            log.push_back(n + " " + std::to_string(static_cast<int>(d.position.x)));
        });
        trig->triggers.push_back(std::move(e));
    }
    input.Press({100, 500}, 0);
    input.Press({400, 500}, 1);
    EXPECT_EQ(EventSystem::Get().pointerCount(), 2);
    // 50 pixels is past the threshold, so pointer 0 drags. Pointer 1 stays where it was pressed
    // and logs no drag: movement is tracked per pointer id.
    input.Move({150, 500}, 0);
    input.Release({150, 500}, 0);
    EXPECT_EQ(EventSystem::Get().pointerCount(), 1);
    input.Release({400, 500}, 1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"down 100", "down 400", "drag 150", "up 150", "up 400"}));
}

TEST_F(UiEventsTest, QueuedInputIsHandledAtTheStartOfTheNextFrame) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* img = AddImage(canvas, "Btn", {0, 0}, {200, 80});
    int clicks = 0;
    img->node()->AddComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
    // Goes to the event system directly instead of through the driver. Both events wait for the
    // next frame, and handled together they still make one click.
    EventSystem::Get().PointerDown(0, Screen({0, 0}));
    EventSystem::Get().PointerUp(0, Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, NodeByPathIsTappedAtItsCentre) {
    eng::Node* canvas = MakeCanvas("Canvas");
    // Offsets add up along the parents: (200 - 50, -300 + 20) = (150, -280), the point expected at
    // the end.
    eng::Node* panel = AddRect(canvas, "Panel", {200, -300}, {300, 300});
    eng::Image* img = AddImage(panel, "btnOK", {-50, 20}, {80, 40});
    int clicks = 0;
    img->node()->AddComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(input.TapNode("Canvas/Panel/btnOK"));
    EXPECT_EQ(clicks, 1);
    // A path that leads to no node is reported as false.
    EXPECT_FALSE(input.TapNode("Canvas/Panel/missing"));
    EXPECT_EQ(*eng::InputDriver::ScreenPointOf("Canvas/Panel/btnOK"), Screen({150, -280}));
}

// Counts presses, not clicks, so a tap adds one as soon as the pointer goes down.
struct TapCounter : eng::Component, eng::IPointerDownHandler {
    ENG_COMPONENT(TapCounter)
    int taps = 0;
    void OnPointerDown(PointerEventData&) override { ++taps; }
};

TEST_F(UiEventsTest, ColliderInFrontOfTheCanvasTakesTheTap) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* hud = AddImage(canvas, "Hud", {0, 0}, {750, 1334});
    auto* hudTaps = hud->node()->AddComponent<TapCounter>();
    engine().scenes().active().CreateRoot("UICamera")->AddComponent<eng::PhysicsRaycaster>();
    // A model at z = 99, just in front of the canvas plane, as the flying reward is.
    eng::Node* model = engine().scenes().active().CreateRoot("Bonus");
    // World (1, 2) is canvas point (100, 200), the first tap. The radius of 0.3 covers 30 canvas
    // units around it, so the second tap at (-200, 0) misses the sphere and falls to the image
    // behind.
    model->SetPosition({1.0f, 2.0f, 99.0f});
    model->AddComponent<eng::SphereCollider>()->radius = 0.3f;
    auto* modelTaps = model->AddComponent<TapCounter>();

    input.Tap(Screen({100, 200}));
    EXPECT_EQ(modelTaps->taps, 1);
    EXPECT_EQ(hudTaps->taps, 0);
    input.Tap(Screen({-200, 0}));
    EXPECT_EQ(modelTaps->taps, 1);
    EXPECT_EQ(hudTaps->taps, 1);
}

TEST_F(UiEventsTest, WorldCameraTapsReachObjectsOnlyWhereNoUiIs) {
    eng::Node* cam = engine().scenes().active().CreateRoot("MainCamera");
    cam->AddComponent<eng::Camera>()->fieldOfView = 60;
    cam->AddComponent<eng::PhysicsRaycaster>();
    eng::Node* box = engine().scenes().active().CreateRoot("Crate");
    // The camera stands at the origin, so the crate's near face is at z = 9, straight behind the
    // centre of the 750 x 1334 screen.
    box->SetPosition({0, 0, 10});
    box->AddComponent<eng::BoxCollider>()->size = {2, 2, 2};
    auto* boxTaps = box->AddComponent<TapCounter>();
    input.Tap({375, 667});
    EXPECT_EQ(boxTaps->taps, 1);
    input.Tap({20, 20});  // the ray passes beside the crate
    EXPECT_EQ(boxTaps->taps, 1);

    // A button drawn over the crate takes the tap: the UI camera draws on top.
    eng::Node* canvas = MakeCanvas("Canvas");
    auto* btnTaps = AddImage(canvas, "Btn", {0, 0}, {100, 100})->node()->AddComponent<TapCounter>();
    // The crate is hit 9 units from its camera, the button 100 from its own, so distance alone
    // would pick the crate; the order of the cameras has to count first.
    input.Tap({375, 667});
    EXPECT_EQ(boxTaps->taps, 1);
    EXPECT_EQ(btnTaps->taps, 1);
}

// The flying reward's case: a model held by the HUD canvas, in front of the
// full-screen touch area drawn before it. It takes the tap there; a window
// drawn after it in the same canvas, or a canvas sorted above, takes it back.
TEST_F(UiEventsTest, AModelUnderACanvasSortsAmongItsGraphics) {
    eng::Node* canvas = MakeCanvas("Normal");
    auto* areaTaps =
        AddImage(canvas, "TouchArea", {0, 0}, {750, 1334})->node()->AddComponent<TapCounter>();
    eng::Node* hud = AddRect(canvas, "Hud", {0, 0}, {750, 1334});
    AddImage(hud, "Badge", {-300, 500}, {80, 80});  // drawn before the model, elsewhere
    // The model takes its rank from its place in the tree: after TouchArea, so above it, and
    // before the window that is added to the canvas later.
    eng::Node* model = hud->AddChild("Bonus");
    model->SetPosition({1.0f, 2.0f, 99.0f});
    // Half a world unit: the canvas scales its children to design units.
    model->AddComponent<eng::SphereCollider>()->radius = 50.0f;
    auto* modelTaps = model->AddComponent<TapCounter>();
    engine().scenes().active().CreateRoot("UiRays")->AddComponent<eng::PhysicsRaycaster>();

    const glm::vec2 onModel = Screen({100, 200});
    input.Tap(onModel);
    EXPECT_EQ(modelTaps->taps, 1);
    // The touch area lies under this point too but gets nothing, since a press goes to the front
    // hit alone.
    EXPECT_EQ(areaTaps->taps, 0);

    // A window of the same canvas opened over it: drawn later, so on top,
    // although its plane lies behind the model.
    eng::Image* window = AddImage(canvas, "Window", {100, 200}, {300, 300});
    auto* windowTaps = window->node()->AddComponent<TapCounter>();
    input.Tap(onModel);
    EXPECT_EQ(windowTaps->taps, 1);
    EXPECT_EQ(modelTaps->taps, 1);
    // With the window gone the model must be on top again, which shows that the order is worked
    // out from the present tree.
    eng::Destroy(window->node());
    Frame();
    input.Tap(onModel);
    EXPECT_EQ(modelTaps->taps, 2);

    // A canvas sorted above takes it whatever the draw order below.
    eng::Node* modal = MakeCanvas("Modal", 10);
    auto* modalTaps =
        AddImage(modal, "Dialog", {100, 200}, {300, 300})->node()->AddComponent<TapCounter>();
    // The model's rank holds within its own canvas; sorting order 10 lifts the whole Modal canvas
    // above it.
    input.Tap(onModel);
    EXPECT_EQ(modalTaps->taps, 1);
    EXPECT_EQ(modelTaps->taps, 2);
    EXPECT_EQ(areaTaps->taps, 0);
}

TEST_F(UiEventsTest, ARaycasterKeptToItsNodeSeesOnlyTheCollidersUnderIt) {
    eng::Node* canvas = MakeCanvas("Canvas");
    auto* rays = canvas->AddComponent<eng::PhysicsRaycaster>();
    // Limits the raycaster to colliders below the canvas node, so Outside is passed over although
    // the ray meets it.
    rays->underThisNodeOnly = true;
    eng::Node* inside = canvas->AddChild("Inside");
    inside->SetPosition({-1.0f, 0.0f, 99.0f});
    // 30 canvas units at 0.01 are 0.3 in the world, the size of the outside sphere, so the two
    // differ in parent and side, not in size.
    inside->AddComponent<eng::SphereCollider>()->radius = 30.0f;
    auto* insideTaps = inside->AddComponent<TapCounter>();
    eng::Node* outside = engine().scenes().active().CreateRoot("Outside");
    outside->SetPosition({1.0f, 0.0f, 99.0f});
    outside->AddComponent<eng::SphereCollider>()->radius = 0.3f;
    auto* outsideTaps = outside->AddComponent<TapCounter>();

    input.Tap(Screen({-100, 0}));
    // The canvas has no images, so when the collider is passed over nothing else takes this tap.
    input.Tap(Screen({100, 0}));
    EXPECT_EQ(insideTaps->taps, 1);
    EXPECT_EQ(outsideTaps->taps, 0);
    // The same tap at the same place now arrives, so it was the flag that kept it out and not the
    // aim.
    rays->underThisNodeOnly = false;
    input.Tap(Screen({100, 0}));
    EXPECT_EQ(outsideTaps->taps, 1);
}

}  // namespace
