#include <glm/gtc/epsilon.hpp>

#include "support/UiFixture.h"

namespace {

using eng::RectTransform;

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, CanvasFitsTheDesignAreaAndSitsOnThePlane) {
    struct Case {
        glm::vec2 screen;
        glm::vec2 canvas;
    };
    const Case cases[] = {
        {{750, 1334}, {750, 1334}},
        // A hair wider than the design's aspect: the whole height, nothing cut off.
        {{450, 800}, {750, 1334}},
        {{1080, 2400}, {750, 1666.6666f}},
        // Landscape: the whole design area, centred; the sides are the world's.
        {{1280, 720}, {750, 1334}},
        {{2000, 1334}, {750, 1334}},
    };
    eng::Node* canvas = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        input.SetScreen(c.screen);
        auto* rt = canvas->GetComponent<RectTransform>();
        EXPECT_NEAR(rt->size().x, c.canvas.x, 1e-3f);
        EXPECT_NEAR(rt->size().y, c.canvas.y, 1e-2f);
        ExpectNear(canvas->position(), {0, 0, 100});
        // The right edge of the canvas is at x = 3.75 in world space.
        auto corners = rt->GetWorldCorners();
        EXPECT_NEAR(corners[2].x, 3.75f, 1e-4f);
        EXPECT_NEAR(corners[2].y, c.canvas.y * 0.005f, 1e-3f);
    }
}

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheNode) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Node* n = AddRect(canvas, "TopLeft", {20, -30}, {100, 50});
    auto* rt = n->GetComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    // Top-left corner of the canvas is (-375, 667); pivot 20 right and 30 down from it.
    ExpectNear(n->localPosition(), {-355, 637, 0});
    ExpectNear(n->position(), {-3.55f, 6.37f, 100});
    EXPECT_EQ(rt->rect().x, 0);
    EXPECT_EQ(rt->rect().y, -50);

    // A stretched child follows its parent's size and keeps its insets.
    eng::Node* fill = AddRect(n, "Fill", {0, 0}, {0, 0});
    auto* frt = fill->GetComponent<RectTransform>();
    frt->Stretch();
    frt->SetOffsetMin({5, 5});
    frt->SetOffsetMax({-5, -5});
    EXPECT_NEAR(frt->size().x, 90, 1e-4f);
    rt->SetSizeDelta({200, 80});
    EXPECT_NEAR(frt->size().x, 190, 1e-4f);
    EXPECT_NEAR(frt->size().y, 70, 1e-4f);
    ExpectNear(fill->localPosition(), {100, -40, 0});
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionAreOneValue) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Node* n = AddRect(canvas, "Panel", {0, 0}, {100, 100});
    auto* rt = n->GetComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});  // bottom centre: reference point (0, -667)
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0, 0));
    ExpectNear(n->localPosition(), {0, -667, 0});
    // Tweens move the local position; the anchored position reads the move.
    n->SetLocalPosition({10, -600, 0});
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, 67));
    // A parent resize keeps the anchored position, so the node moves with the edge.
    input.SetScreen({750, 1500});
    ExpectNear(n->localPosition(), {10, -750 + 67, 0});
}

TEST_F(RectTransformTest, ReparentingKeepsLocalLayout) {
    eng::Node* a = MakeCanvas("A");
    eng::Node* holder = AddRect(a, "Holder", {100, 0}, {300, 300});
    eng::Node* win = AddRect(a, "Win", {0, 0}, {0, 0});
    auto* rt = win->GetComponent<RectTransform>();
    rt->Stretch();
    win->SetParent(holder, false);
    EXPECT_NEAR(rt->size().x, 300, 1e-4f);
    ExpectNear(win->localPosition(), {0, 0, 0});
    ExpectNear(win->position(), {1.0f, 0, 100});
}

TEST_F(RectTransformTest, InstantiatedCopyKeepsItsLayout) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Node* n = AddRect(canvas, "Item", {40, 50}, {100, 20});
    n->GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1});
    auto copy = n->Clone();
    eng::Node* c = canvas->AddChild(std::move(copy));
    auto* rt = c->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(40, 50));
    ExpectNear(c->localPosition(), n->localPosition());
}

}  // namespace
