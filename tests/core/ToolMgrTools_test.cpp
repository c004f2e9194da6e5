/*
 * Checks the general helpers of ToolMgr and TransformHelper: random picks, geometry, timers, node
 * search, screen conversions, texture copies and keeping nodes inside the camera's view. Random
 * tests seed the generator first, so their draws repeat from run to run, and then judge ranges and
 * shares over many draws. Tests on the game fixture call Boot before anything else and move time
 * with Step, because timers and effects advance with game time. Screen size is static state shared
 * by the tests, so those that change it put the earlier size back. Expected log lines are read
 * from a capture opened at the start of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>
#include <map>
#include <set>

#include "core/Random.h"
#include "core/ToolMgr.h"
#include "core/TransformHelper.h"
#include "engine/anim/Physics.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteStore.h"
#include "engine/ui/Graphic.h"
#include "support/GameFixture.h"

namespace {

// Compares each component on its own, so the tolerance is per axis and not a distance between the
// points.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST(ToolRandom, RangesAndPicks) {
    Random::Seed(7);
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // Range leaves its upper bound out, while RangeWithMax can return it.
        int r = ToolMgr::Range(1, 5);
        ASSERT_GE(r, 1);
        ASSERT_LT(r, 5);
        int m = ToolMgr::RangeWithMax(1, 5);
        ASSERT_LE(m, 5);
        sawMax = sawMax || m == 5;
        // The first two elements are the bounds and both can be drawn; the third, 100, has no
        // effect on the result.
        int rr = ToolMgr::RandomRange({3, 7, 100});
        ASSERT_GE(rr, 3);
        ASSERT_LE(rr, 7);
    }
    EXPECT_TRUE(sawMax);
    // A single element is returned as it is.
    EXPECT_EQ(ToolMgr::RandomRange({42}), 42);
}

TEST(ToolRandom, WeightedPicksFollowTheirWeights) {
    eng::ScopedLogCapture log;
    Random::Seed(11);
    std::map<std::string, int> wins;
    const std::vector<std::string> items{"a", "b"};
    // With weights 1 and 3, about 10000 of the 40000 draws go to a and 30000 to b, a ratio near 3.
    for (int i = 0; i < 40000; ++i) ++wins[*ToolMgr::RandomWithWeight(items, {1, 3})];
    EXPECT_NEAR(double(wins["b"]) / wins["a"], 3.0, 0.15);

    // Weights that sum to zero leave nothing to pick, so the result is an empty optional, not the
    // first item.
    EXPECT_FALSE(ToolMgr::RandomWithWeight(items, {0, 0}));
    // One item needs no weights: the empty weight list is accepted here.
    EXPECT_EQ(*ToolMgr::RandomWithWeight(std::vector<std::string>{"only"}, {}), "only");
    // When the counts differ the call logs an error but still returns an item.
    EXPECT_EQ(*ToolMgr::RandomWithWeight(items, {1}), "a");
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "list and weight count is unique"));
    EXPECT_FALSE(ToolMgr::RandomWithWeight(std::vector<int>{}, {}));
    EXPECT_EQ(ToolMgr::RandomRange({}), 0);
    // The two calls with empty lists just above log this message once each, although one returns
    // an empty optional and the other 0.
    EXPECT_EQ(log->Count("getrandom list is null"), 2);

    std::vector<int> bag{1, 2, 3};
    // The loop ends when the emptied bag yields an empty optional. Sorting removes the random
    // order, so the comparison shows that each element came out once.
    std::vector<int> drawn;
    while (auto v = ToolMgr::RandomAndRemove(bag)) drawn.push_back(*v);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));
}

TEST(ToolGeometry, RotationsAndCircles) {
    // The axis coordinate comes from the centre, not from the point.
    EXPECT_TRUE(Near(ToolMgr::GetRotPos({1, 5, 0}, {0, 0, 0}, 90, true), {0, 0, 1}));
    // With false the turn is in the XY plane: (1, 0) turned by 90 degrees is (0, 1), and z becomes
    // the centre's 0 instead of staying 5.
    EXPECT_TRUE(Near(ToolMgr::GetRotPos({1, 0, 5}, {0, 0, 0}, 90, false), {0, 1, 0}));
    float r = 0;
    // The circle through three points: the centre is returned and the radius comes back through r.
    // These three lie on the unit circle around the origin.
    glm::vec3 c = TransformHelper::Tcircle({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, r);
    EXPECT_TRUE(Near(c, {0, 0, 0}));
    EXPECT_NEAR(r, 1.0f, 1e-5f);
    // Points on one line have no circle through them, which is reported as a radius of -1, so
    // callers must test r before using the centre.
    TransformHelper::Tcircle({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, r);
    EXPECT_EQ(r, -1.0f);
    // The corners are given in order around the square.
    EXPECT_TRUE(ToolMgr::IsPointInsideQuad(glm::vec2(0.5f, 0.5f), {0, 0}, {1, 0}, {1, 1}, {0, 1}));
    EXPECT_FALSE(ToolMgr::IsPointInsideQuad(glm::vec2(1.5f, 0.5f), {0, 0}, {1, 0}, {1, 1}, {0, 1}));
}

using ToolTime = GameFixture;

TEST_F(ToolTime, KilledTimerNeverCallsBackAndDelaysWaitGameTime) {
    Boot();
    int fired = 0, killed = 0, delayed = 0;
    ToolMgr::Timer(0.5f, [&] { ++fired; });
    auto t = ToolMgr::Timer(0.5f, [&] { ++killed; });
    ToolMgr::DelayCallBack([&] { ++delayed; }, 1.0f);
    Step(0.25);
    // Killed at 0.25 s, before its 0.5 s are up, so the callback must not run later either.
    t.Kill();
    eng::Time::SetTimeScale(2.0f);  // the speed boost speeds waits up too
    Step(0.4);                      // 0.25 + 0.8 of game time
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(killed, 0);
    // At normal speed only 0.65 s would have passed, too little for the 1 s delay; the doubled
    // scale brings it to 1.05 s.
    EXPECT_EQ(delayed, 1);
}

TEST_F(ToolTime, PuddingEffectPopsInThreeStepsOf150Ms) {
    Boot();
    eng::Node* piece = engine().scenes().active().CreateRoot("sofa");
    TransformHelper::PuddingEffect(piece, {1, 1, 1}, {0, 0, 0}, 0.3f);
    // The start scale is applied by the call itself, before any frame runs, so the piece is not
    // seen at full size first.
    EXPECT_TRUE(Near(piece->localScale(), {0, 0, 0}));
    // Each entry is the time to advance and the scale expected then: narrow and tall, wide and
    // flat, then the final size, 0.45 s in all.
    const std::pair<double, glm::vec3> stages[] = {
        {0.15, {0.7f, 1.3f, 0.7f}}, {0.15, {1.15f, 0.85f, 1.15f}}, {0.15, {1, 1, 1}}};
    for (auto& [dt, want] : stages) {
        Step(dt, 0.05);
        EXPECT_TRUE(Near(piece->localScale(), want, 0.02f))
            << piece->localScale().x << "," << piece->localScale().y;
    }
}

TEST(ToolSearch, AllChildrenDepthFirstWithInactiveOnes) {
    // The tree is built without a scene or a booted game; the searches need only the nodes.
    eng::Node root("root");
    eng::Node* a = root.AddChild("a");
    a->AddChild("a1")->SetActive(false);
    root.AddChild("b");
    std::vector<std::string> names;
    // A parent comes before its children and the root itself is left out. The inactive a1 is still
    // listed.
    for (auto* n : ToolMgr::FindAllChild(&root)) names.push_back(n->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b"}));
    // Only direct children count here, so a1 is not among them.
    EXPECT_EQ(ToolMgr::FindAllFirstChild(&root).size(), 2u);
    // A bare name is found at any depth, and a path from the root leads to the same node.
    EXPECT_EQ(TransformHelper::FindChildByRecursion(&root, "a1")->name(), "a1");
    EXPECT_EQ(TransformHelper::FindChildByRecursion(&root, "a/a1")->name(), "a1");
}

}  // namespace

namespace {

TEST_F(ToolTime, FillTimerAndScreenToDesignCoordinates) {
    Boot();
    auto* image = engine().scenes().active().CreateRoot("bar")->AddComponent<eng::Image>();
    bool done = false;
    // The fill goes from 0 to 1 in 0.5 s. Stepping 0.6 s overshoots the end, yet the fill must
    // stop at exactly 1 and the callback must have run.
    ToolMgr::Timer_Image(0.0f, 1.0f, 0.5f, image, [&] { done = true; });
    Step(0.6);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);

    // The design area's bottom-left corner (-375, -height/2) is on the screen's
    // bottom edge, inside it (the design fits whole, centred).
    const float h = ToolMgr::curWindowScaleY();
    // Design y grows upwards and screen y downwards, so the lowest design point lands at y equal
    // to the screen height.
    const glm::vec2 corner = ToolMgr::UIToScreen({-375.0f, -h / 2});
    EXPECT_NEAR(corner.y, float(eng::Screen::height), 1e-3f);
    EXPECT_GE(corner.x, 0.0f);
    // The margin left of the design area equals the one on its right, which is what centred means
    // here.
    EXPECT_NEAR(corner.x, float(eng::Screen::width) - ToolMgr::UIToScreen({375.0f, 0.0f}).x, 1e-3f);
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(ToolMgr::ScreenToUI(corner), glm::vec2(-375.0f, -h / 2), 1e-3f)));
    // The middle of the screen is the origin of the design coordinates.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(
        ToolMgr::ScreenToUI({eng::Screen::width / 2.0f, eng::Screen::height / 2.0f}), glm::vec2(0),
        1e-3f)));
    // A null argument gives an empty name.
    EXPECT_EQ(ToolMgr::GetCurAniName(nullptr), "");
    // Canvas and screen conversions undo each other.
    const glm::vec2 p{120.0f, -300.0f};
    const glm::vec2 back = TransformHelper::ScreenToCanvas(TransformHelper::CanvasToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-2f);
    EXPECT_NEAR(back.y, p.y, 1e-2f);
}

// The window is resizable: the conversions follow the screen as it is now,
// not as it was when they were first used.
TEST(ToolScreen, ConversionsFollowAResizedWindow) {
    // Takes the current size when it is declared and writes it back when the test ends, so it must
    // stand before the loop that changes the size.
    struct Restore {
        int w = eng::Screen::width, h = eng::Screen::height;
        ~Restore() {
            eng::Screen::width = w;
            eng::Screen::height = h;
        }
    } restore;
    struct Size {
        int w, h;
        float uiWidth, uiHeight;  // the design area fitted whole: 750 x 1334 at least
    };
    // The scale is the smaller of width / 750 and height / 1334, and the other side gains units.
    // For 400 x 800 that is 0.533, giving 800 / 0.533 = 1500 units of height; for 900 x 1200 it is
    // 0.8996, giving 1000.5 units of width.
    const Size sizes[] = {
        {400, 800, 750.0f, 1500.0f},    // taller than the design: more height
        {900, 1200, 1000.5f, 1334.0f},  // wider: more width, the design height kept
        {600, 1334, 750.0f, 1667.5f},
    };
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // What the window does when it is resized.
        eng::Screen::width = s.w;
        // Only the two static fields change and no helper is told, so a conversion that kept an
        // earlier scale would fail from the second size on.
        eng::Screen::height = s.h;
        EXPECT_NEAR(ToolMgr::curWindowScaleY(), s.uiHeight, 1e-2f);
        // The top right pixel corner is (width, 0), which is plus half the width and plus half the
        // height in design units.
        const glm::vec2 topRight = ToolMgr::ScreenToUI({float(s.w), 0.0f});
        EXPECT_NEAR(topRight.x, s.uiWidth / 2, 1e-2f);
        EXPECT_NEAR(topRight.y, s.uiHeight / 2, 1e-2f);
        // TransformHelper's conversion has to agree with ToolMgr's on the same screen, checked at
        // the opposite corner.
        const glm::vec2 px = TransformHelper::CanvasToScreen({-s.uiWidth / 2, -s.uiHeight / 2});
        EXPECT_NEAR(px.x, 0.0f, 1e-2f);
        EXPECT_NEAR(px.y, float(s.h), 1e-2f);
    }
}

TEST(ToolRandom, ListPicksTakeDistinctElementsOutOfTheList) {
    eng::ScopedLogCapture log;
    Random::Seed(5);
    std::vector<int> empty;
    EXPECT_TRUE(TransformHelper::GetListRandomValueAndRemove(empty, 3).empty());
    EXPECT_EQ(log->Count("getrandom list is null"), 1);

    // The count asked for and the number really taken: zero and negative counts take nothing, and
    // 9 from a list of five takes all five.
    struct Case {
        int count;
        size_t picked;
    };
    for (const Case c : {Case{0, 0}, Case{-2, 0}, Case{2, 2}, Case{5, 5}, Case{9, 5}}) {
        SCOPED_TRACE(c.count);
        std::vector<int> bag{1, 2, 3, 4, 5};
        const std::vector<int> picked = TransformHelper::GetListRandomValueAndRemove(bag, c.count);
        ASSERT_EQ(picked.size(), c.picked);
        EXPECT_EQ(bag.size(), 5 - c.picked);
        // What was taken and what stayed are the list again, each element once.
        std::vector<int> all = bag;
        all.insert(all.end(), picked.begin(), picked.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5}));
    }
    // Still the one message from the empty list: counts of 0, -2 or 9 on a filled list are not
    // logged.
    EXPECT_EQ(log->Count("getrandom list is null"), 1);

    // Every element can come first.
    std::set<int> firsts;
    // A fresh bag each time, so every draw is a first pick among all three elements.
    for (int i = 0; i < 200; ++i) {
        std::vector<int> bag{1, 2, 3};
        firsts.insert(TransformHelper::GetListRandomValueAndRemove(bag, 1).at(0));
    }
    EXPECT_EQ(firsts.size(), 3u);
}

TEST(ToolRandom, RandomPositionsStayWithinTheRangeOfEachAxis) {
    Random::Seed(3);
    const glm::vec3 c{10.0f, 2.0f, -4.0f};
    // A zero range keeps the axis; a negative one counts as its size.
    const glm::vec3 range{1.5f, 0.0f, -3.0f};
    // The limits start far outside the range, so the first position replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 3000; ++i) {
        const glm::vec3 p = TransformHelper::GetRandomPos(c, range);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    EXPECT_FLOAT_EQ(lo.y, 2.0f);
    EXPECT_FLOAT_EQ(hi.y, 2.0f);
    // x stays within 10 - 1.5 and 10 + 1.5, and z within -4 - 3 and -4 + 3, the same as for a
    // range of +3.
    EXPECT_GE(lo.x, 8.5f);
    EXPECT_LE(hi.x, 11.5f);
    EXPECT_GE(lo.z, -7.0f);
    EXPECT_LE(hi.z, -1.0f);
    // And it spreads over the whole range, not a corner of it.
    EXPECT_LT(lo.x, 8.7f);
    EXPECT_GT(hi.z, -1.2f);
    // With no range at all the centre comes back exactly, without rounding.
    EXPECT_EQ(TransformHelper::GetRandomPos(c, glm::vec3(0.0f)), c);
}

TEST(ToolCopy, ACopiedTextureIsIndependentAndADamagedOneCopiesEmpty) {
    eng::ScopedLogCapture log;
    // Four bytes a pixel: 2 x 1 needs the 8 bytes given.
    eng::SpriteImage src{"Atlas/UI/coin_02", 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    eng::SpriteImage copy = TransformHelper::CopyTexture(src);
    EXPECT_EQ(copy.width, 2);
    EXPECT_EQ(copy.height, 1);
    EXPECT_EQ(copy.rgba, src.rgba);
    // Writing to the copy must leave the source's bytes alone.
    copy.rgba[0] = 99;
    EXPECT_EQ(src.rgba[0], 1);

    // An image of no size with no bytes is consistent, so it copies without an error. The check on
    // the log must come before the damaged copy, which does log.
    const eng::SpriteImage empty = TransformHelper::CopyTexture(eng::SpriteImage{});
    EXPECT_TRUE(empty.rgba.empty());
    EXPECT_TRUE(log->entries.empty());
    // Fewer bytes than its size says: nothing half-copied.
    const eng::SpriteImage damaged =
        TransformHelper::CopyTexture(eng::SpriteImage{"broken", 2, 2, {1, 2, 3}});
    // 2 x 2 needs 16 bytes and only 3 are there, so the size is cleared along with the bytes.
    EXPECT_EQ(damaged.width, 0);
    EXPECT_TRUE(damaged.rgba.empty());
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "CopyTexture: broken has 3 bytes for 2 x 2"));
}

// A camera straight above the ground: the screen shows a rectangle of it.
class ToolBorder : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Screen::width = 100;
        eng::Screen::height = 200;
        eng::Node* camNode = engine_.scenes().active().CreateRoot("Camera");
        camNode->SetPosition({0.0f, 10.0f, 0.0f});
        // A pitch of 90 degrees turns the camera to look straight down from 10 units up.
        camNode->SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera_ = camNode->AddComponent<eng::Camera>();
        camera_->orthographic = true;
        camera_->orthographicSize = 5.0f;  // 10 units tall, 5 wide on this screen
    }
    void TearDown() override {
        eng::Screen::width = w_;
        eng::Screen::height = h_;
    }
    // The box is 1 unit high and centred at -0.5, so its top lies at y = 0. At 100 units across it
    // reaches far beyond the 5 x 10 view, so every screen corner has ground beneath it.
    eng::Node* Ground(int layer) {
        eng::Node* g = engine_.scenes().active().CreateRoot("Ground");
        g->SetLayer(layer);
        g->SetPosition({0.0f, -0.5f, 0.0f});
        g->AddComponent<eng::BoxCollider>()->size = {100.0f, 1.0f, 100.0f};
        return g;
    }
    // Initialised when the fixture is constructed, before SetUp changes the size; TearDown depends
    // on that order.
    int w_ = eng::Screen::width, h_ = eng::Screen::height;
    eng::Engine engine_;
    eng::Camera* camera_ = nullptr;
};

TEST_F(ToolBorder, CornersInsetOnTheGroundAndNodesKeptInside) {
    // The corners are looked for on this layer, so the ground has to be on it.
    Ground(TransformHelper::kBorderCheckLayer);
    const auto border = TransformHelper::GetScreenBorder(*camera_, 10.0f);
    ASSERT_TRUE(border);
    // 10 px of 100 are half a unit across, of 200 half a unit along.
    for (const glm::vec3& p : *border) {
        // Half the view is 2.5 across and 5 along; taking off the half unit of inset leaves 2 and
        // 4.5.
        EXPECT_NEAR(std::abs(p.x), 2.0f, 1e-3f);
        EXPECT_NEAR(p.y, 0.0f, 1e-3f);
        EXPECT_NEAR(std::abs(p.z), 4.5f, 1e-3f);
    }
    // Bottom-left and top-right are opposite corners.
    EXPECT_TRUE(Near((*border)[0], -(*border)[2], 1e-3f));

    eng::Node* inside = engine_.scenes().active().CreateRoot("inside");
    inside->SetPosition({1.0f, 1.0f, -3.0f});
    // False means the node was already inside and was not moved.
    EXPECT_FALSE(TransformHelper::LimitPos(inside, *camera_));
    EXPECT_TRUE(Near(inside->position(), {1.0f, 1.0f, -3.0f}));

    eng::Node* outside = engine_.scenes().active().CreateRoot("outside");
    outside->SetPosition({7.0f, 1.0f, 1.0f});
    EXPECT_TRUE(TransformHelper::LimitPos(outside, *camera_));
    // Only x was outside, so 7 becomes 2 while the height and z stay. LimitPos takes no inset, yet
    // it keeps to the same rectangle as the 10 pixel border above.
    EXPECT_TRUE(Near(outside->position(), {2.0f, 1.0f, 1.0f}, 1e-3f));
    outside->SetPosition({-9.0f, 3.0f, -20.0f});  // past a corner: to the corner
    EXPECT_TRUE(TransformHelper::LimitPos(outside, *camera_));
    EXPECT_TRUE(Near(outside->position(), {-2.0f, 3.0f, -4.5f}, 1e-3f));
}

TEST_F(ToolBorder, NoBorderUnderTheScreenLeavesNodesWhereTheyAre) {
    // Ground on another layer is not the border.
    Ground(0);
    EXPECT_FALSE(TransformHelper::GetScreenBorder(*camera_, 10.0f));
    eng::Node* n = engine_.scenes().active().CreateRoot("n");
    // Far outside the view, so it would be moved if a border were found.
    n->SetPosition({50.0f, 0.0f, 0.0f});
    EXPECT_FALSE(TransformHelper::LimitPos(n, *camera_));
    // A null node is accepted and reported as not moved.
    EXPECT_FALSE(TransformHelper::LimitPos(nullptr, *camera_));
    EXPECT_TRUE(Near(n->position(), {50.0f, 0.0f, 0.0f}));
}

}  // namespace
