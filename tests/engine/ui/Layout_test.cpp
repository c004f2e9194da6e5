/*
 * Builds small node trees on a canvas, runs the layout groups and compares the children's corners
 * with positions worked out by hand. Placement happens in two ways: a forced rebuild takes effect
 * at once, while a change such as activating a row is picked up by the next Frame(). The last test
 * depends on a frame leaving a list alone when nothing in it has changed.
 */
#include "support/UiFixture.h"

namespace {

using eng::RectTransform;

class UiLayoutTest : public UiTest {};

// Adds the rectangle, which is measured from the node's pivot, to the pivot's position in the
// parent. Scale and rotation are ignored, so use it only on nodes without either.
glm::vec2 TopLeftOf(eng::Node* n) {
    // Corner in the parent's rectangle space, y up.
    auto* rt = n->GetComponent<RectTransform>();
    return glm::vec2(n->localPosition()) +
           glm::vec2(rt->rect().x, rt->rect().y + rt->rect().height);
}

TEST_F(UiLayoutTest, VerticalGroupStacksChildrenAndTheFitterSizesTheContent) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Node* list = AddRect(canvas, "List", {0, 0}, {400, 100});
    auto* lrt = list->GetComponent<RectTransform>();
    lrt->SetPivot({0.5f, 1.0f});
    auto* vlg = list->AddComponent<eng::VerticalLayoutGroup>();
    vlg->padding = {10, 10, 20, 5};
    vlg->spacing = 4;
    vlg->childControlHeight = false;
    vlg->childForceExpandHeight = false;
    list->AddComponent<eng::ContentSizeFitter>()->verticalFit =
        eng::ContentSizeFitter::FitMode::PreferredSize;
    std::vector<eng::Node*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(AddRect(list, "Row", {0, 0}, {50, 30.0f + 10 * i}));
    rows[1]->SetActive(false);  // inactive rows take no room

    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(lrt);
    EXPECT_FLOAT_EQ(lrt->size().y, 20 + 30 + 4 + 50 + 5);
    // Widths are controlled and expanded: 400 minus the side padding.
    EXPECT_FLOAT_EQ(rows[0]->GetComponent<RectTransform>()->size().x, 380);
    // List top-left is (-200, 0) in its own space (pivot top centre).
    EXPECT_EQ(TopLeftOf(rows[0]), glm::vec2(-190, -20));
    // Top padding 20, row 0's 30 and one spacing of 4 put it 54 down; the hidden row adds neither
    // height nor a gap.
    EXPECT_EQ(TopLeftOf(rows[2]), glm::vec2(-190, -54));

    // Activating a row marks the list; the frame's rebuild puts it in place.
    rows[1]->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(lrt->size().y, 20 + 30 + 4 + 40 + 4 + 50 + 5);
    EXPECT_EQ(TopLeftOf(rows[2]), glm::vec2(-190, -98));
}

TEST_F(UiLayoutTest, GridFillsRowsFromTheTopLeft) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Node* grid = AddRect(canvas, "Grid", {0, 0}, {330, 400});
    auto* g = grid->AddComponent<eng::GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<eng::Node*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(AddRect(grid, "Cell", {0, 0}, {10, 10}));
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(grid->GetComponent<RectTransform>());
    // Grid rectangle spans x in [-165, 165], y in [-200, 200].
    EXPECT_EQ(TopLeftOf(cells[0]), glm::vec2(-165, 200));
    // Columns advance by 100 + 10, so column 2 starts at -165 + 220 = 55. Cell 3 wraps to a row 50
    // + 20 lower, at 200 - 70 = 130.
    EXPECT_EQ(TopLeftOf(cells[2]), glm::vec2(55, 200));
    EXPECT_EQ(TopLeftOf(cells[3]), glm::vec2(-165, 130));
    EXPECT_EQ(cells[4]->GetComponent<RectTransform>()->size(), glm::vec2(100, 50));
    EXPECT_FLOAT_EQ(g->preferredHeight(), 50 * 2 + 20);
}

TEST_F(UiLayoutTest, ManualMovesSurviveUntilTheLayoutChanges) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Node* list = AddRect(canvas, "List", {0, 0}, {400, 400});
    list->AddComponent<eng::VerticalLayoutGroup>()->childControlHeight = false;
    eng::Node* row = AddRect(list, "Row", {0, 0}, {50, 40});
    Frame();
    // Must be read after the first frame, which gives the row its laid-out place.
    const float y = row->localPosition().y;
    row->SetLocalPosition({0, y + 30, 0});  // an item view sliding its row
    Frame();
    EXPECT_FLOAT_EQ(row->localPosition().y, y + 30);
}

}  // namespace
