/*
 * Drives a scrolling list with simulated fingers and frames, then checks its offset, its culled
 * rows and the values it reports. The content hangs from the viewport's top edge by its own top,
 * so its anchored y is the distance scrolled: 0 at the start and 30000 - 600 = 29400 at the end.
 * The normalized position runs the other way, from 1 at the top to 0 at the bottom.
 */
#include "support/UiFixture.h"

namespace {

using eng::RectTransform;

// A 600-high viewport at the canvas centre with 300 rows of 100 in a fitted vertical list.
class ScrollViewTest : public UiTest {
  protected:
    // The base set-up comes first, before any node is made. The closing Frame() runs the layout,
    // so each test starts with the content already at its full height and the rows placed.
    void SetUp() override {
        UiTest::SetUp();
        eng::Node* canvas = MakeCanvas("Canvas");
        eng::Node* view = AddRect(canvas, "Scroll", {0, 0}, {500, 600});
        view->AddComponent<eng::Image>();
        eng::Node* viewport = AddRect(view, "Viewport", {0, 0}, {0, 0});
        viewport->GetComponent<RectTransform>()->Stretch();
        viewport->AddComponent<eng::RectMask2D>();
        eng::Node* content = AddRect(viewport, "Content", {0, 0}, {0, 0});
        auto* crt = content->GetComponent<RectTransform>();
        // Both anchors lie on the top edge, so the width follows the viewport while the height is
        // left to the fitter.
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        auto* vlg = content->AddComponent<eng::VerticalLayoutGroup>();
        vlg->childControlHeight = false;
        vlg->childForceExpandHeight = false;
        content->AddComponent<eng::ContentSizeFitter>()->verticalFit =
            eng::ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 300; ++i) {
            // The width of 0 is a placeholder that the group replaces; the height of 100 is kept
            // because childControlHeight is off.
            eng::Image* row = AddImage(content, "Row" + std::to_string(i), {0, 0}, {0, 100});
            rows.push_back(row);
        }
        scroll = view->AddComponent<eng::ScrollRect>();
        scroll->content = crt;
        scroll->viewport = viewport->GetComponent<RectTransform>();
        scroll->onValueChanged.AddListener([this](glm::vec2 v) { values.push_back(v.y); });
        Frame();
        content_ = crt;
    }

    eng::ScrollRect* scroll = nullptr;
    RectTransform* content_ = nullptr;
    std::vector<eng::Image*> rows;
    std::vector<float> values;
};

TEST_F(ScrollViewTest, StartsAtTheTopWithRowsBelowClipped) {
    EXPECT_FLOAT_EQ(content_->size().y, 30000);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
    EXPECT_FALSE(rows[0]->IsCulled());
    EXPECT_FALSE(rows[5]->IsCulled());
    // Row 5 ends exactly at 600, where the viewport ends and row 6 begins. Merely touching the
    // edge counts as outside.
    EXPECT_TRUE(rows[6]->IsCulled());
    eng::Rect clip;
    ASSERT_TRUE(rows[0]->GetClipRect(clip));
    EXPECT_EQ(clip, (eng::Rect{-250, -300, 500, 600}));
}

// Windows open by growing from nothing: the list must show once they have grown.
TEST_F(ScrollViewTest, AListInAViewThatGrowsFromZeroScaleShowsItsRows) {
    eng::Node* view = scroll->node();
    // A zero scale cannot be inverted, so anything worked out in the view's own space during this
    // frame has no valid answer. The later frames show that no such result sticks.
    view->SetLocalScale(glm::vec3(0.0f));
    Frame();
    view->SetLocalScale(glm::vec3(0.5f));
    Frame();
    view->SetLocalScale(glm::vec3(1.0f));
    Frame();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
    EXPECT_FALSE(rows[0]->IsCulled());
    EXPECT_TRUE(rows[6]->IsCulled());
}

TEST_F(ScrollViewTest, DragScrollsThenInertiaCarriesOnAndSlowsDown) {
    values.clear();
    // Drag the finger up by 300 design units over 10 frames. The list follows
    // from where the drag was recognised (the first 30-unit step).
    input.Drag(Screen({0, -200}), Screen({0, 100}), 10);
    EXPECT_NEAR(content_->anchoredPosition().y, 270, 1e-3f);
    ASSERT_FALSE(values.empty());
    EXPECT_LT(values.back(), 1.0f);
    EXPECT_GT(scroll->velocity().y, 0);
    // Rows 0-1 left the viewport; rows 6-8 came in.
    EXPECT_TRUE(rows[1]->IsCulled());
    // At offset 270 the viewport shows 270 to 870 of the list, so row 2 (200 to 300) still has 30
    // units in view and row 8 (800 to 900) has 70.
    EXPECT_FALSE(rows[2]->IsCulled());
    EXPECT_FALSE(rows[8]->IsCulled());
    EXPECT_TRUE(rows[9]->IsCulled());

    const float released = content_->anchoredPosition().y;
    Frames(30);
    const float after = content_->anchoredPosition().y;
    EXPECT_GT(after, released);
    const float v = scroll->velocity().y;
    Frames(300);
    EXPECT_LT(scroll->velocity().y, v);
    // Exactly zero, so the slowing down has to end in a full stop and not in an ever smaller
    // remainder.
    EXPECT_EQ(scroll->velocity().y, 0);
    // With the list still at 270, for example, this would be 29130 / 29400, about 0.991.
    const float expected = (29400 - content_->anchoredPosition().y) / 29400;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), expected, 1e-4f);
    EXPECT_NEAR(values.back(), expected, 1e-4f);
}

TEST_F(ScrollViewTest, PullingPastTheTopStretchesAndSpringsBack) {
    // The last argument keeps the finger down, so the stretch can be measured before Release lets
    // the list spring back.
    input.Drag(Screen({0, 0}), Screen({0, -200}), 10, 0, false);
    const float pulled = content_->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);  // rubber band: less than the finger moved
    input.Release(Screen({0, -200}));
    Frames(120);
    EXPECT_NEAR(content_->anchoredPosition().y, 0, 0.5f);
}

TEST_F(ScrollViewTest, ClippedRowsAreNotHitAndTapsOnVisibleRowsAreNotDrags) {
    int clicks = 0;
    auto* btn = rows[1]->node()->AddComponent<eng::Button>();
    btn->onClick.AddListener([&] { ++clicks; });
    // Row 7 lies below the viewport: nothing is there to press.
    eng::PointerEventData d;
    // Row 7 covers 700 to 800 of the list, at least 100 below the viewport's lower edge.
    d.position = eng::InputDriver::ScreenPointOf(*rows[7]->node());
    std::vector<eng::RaycastResult> hits;
    eng::EventSystem::Get().RaycastAll(d, hits);
    EXPECT_TRUE(hits.empty());

    EXPECT_TRUE(input.TapNode("Canvas/Scroll/Viewport/Content/Row1"));
    EXPECT_EQ(clicks, 1);
    // A drag that starts on the row scrolls and does not click.
    input.Drag(eng::InputDriver::ScreenPointOf(*rows[1]->node()),
               eng::InputDriver::ScreenPointOf(*rows[1]->node()) + glm::vec2(0, -150), 5);
    EXPECT_EQ(clicks, 1);
    // The list was at its top, so the downward drag pulls it past the start. No frames are run
    // before this check, which leaves the spring no time to bring it back to 0.
    EXPECT_NE(content_->anchoredPosition().y, 0);
}

TEST_F(ScrollViewTest, NormalizedPositionCanBeSet) {
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content_->anchoredPosition().y, 29400, 1e-2f);
    // No Frame() in between: setting the position has to update the culling by itself.
    EXPECT_FALSE(rows[299]->IsCulled());
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content_->anchoredPosition().y, 14700, 1e-2f);
}

}  // namespace
