/*
 * Computes sizes and positions for trees of UI rectangles. A change marks the topmost connected
 * layout group, RebuildPending later takes the marked roots, and each rebuild runs four passes:
 * gather widths, apply widths, gather heights, apply heights. Gathering goes from children to
 * parents, applying from parents to children. Groups keep their child list and totals between
 * passes, so the passes depend on this order, and heights may depend on widths already applied.
 * Marks made during a rebuild are dropped.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Looks for a live, enabled component that implements the interface I, whatever its concrete
// class.
template <class I>
bool HasEnabled(const Node& n) {
    for (auto& c : n.components())
        if (c->IsAlive() && c->enabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// Picks one value from all layout elements on the node. The highest priority wins, and equal
// priorities take the larger value. A negative value means no opinion and does not claim the
// priority: if priority 0 says 50 and priority 1 says -1, the result is 50, but if priority 1 says
// 30, the result is 30.
template <class Prop>
float GetLayoutProperty(const RectTransform& rt, Prop prop, float defaultValue) {
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (auto& c : rt.node()->components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        const int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        const float v = prop(*e);
        if (v < 0) continue;
        if (priority > maxPriority) {
            value = v;
            maxPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

// Roots waiting for a rebuild. They are held as handles because a rectangle may be destroyed
// before its turn comes.
std::vector<Handle<RectTransform>>& Pending() {
    static std::vector<Handle<RectTransform>> p;
    return p;
}
// Above zero while a rebuild runs. It is a counter, not a flag, so that a nested rebuild does not
// end the outer one's protection.
int g_rebuilding = 0;
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rt, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : GetLayoutProperty(
                           rt, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

// The preferred size is never below the minimum. SetChildrenAlongAxis relies on this when it
// blends from one to the other.
float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    if (axis == 0)
        return std::max(GetLayoutProperty(
                            rt, [](const ILayoutElement& e) { return e.minWidth(); }, 0),
                        GetLayoutProperty(
                            rt, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0));
    return std::max(GetLayoutProperty(
                        rt, [](const ILayoutElement& e) { return e.minHeight(); }, 0),
                    GetLayoutProperty(
                        rt, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    return axis == 0 ? GetLayoutProperty(
                           rt, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : GetLayoutProperty(
                           rt, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

// ---------------------------------------------------------- LayoutRebuilder

void LayoutRebuilder::MarkLayoutForRebuild(const RectTransform* rt) {
    // Layout itself changes rectangles, so marks raised during a rebuild are ignored to keep it
    // from scheduling itself again.
    if (g_rebuilding || !rt || !rt->node() || !rt->node()->activeInHierarchy()) return;
    const RectTransform* root = rt;
    // Climbs while the parent is an enabled layout group, since a child's size can affect every
    // group above it. The climb ends at the first parent that is not a group or has no rectangle.
    for (;;) {
        Node* p = root->node()->parent();
        if (!p || !HasEnabled<ILayoutGroup>(*p)) break;
        auto* prt = p->GetComponent<RectTransform>();
        if (!prt) break;
        root = prt;
    }
    // Nothing would place or size this rectangle: no group sits above it and it has no controller
    // of its own.
    if (root == rt && !HasEnabled<ILayoutController>(*rt->node())) return;
    auto& pending = Pending();
    // A root is listed once, however many of its descendants changed.
    for (auto& h : pending)
        if (h.Get() == root) return;
    pending.emplace_back(const_cast<RectTransform*>(root));
}

namespace {
// Gathers sizes for one axis. A node with neither layout elements nor a group ends the descent, so
// a layout nested below such a node belongs to a separate root.
void Calculate(RectTransform* rt, int axis) {
    if (!rt || !rt->node()->activeInHierarchy()) return;
    Node& n = *rt->node();
    std::vector<ILayoutElement*> elements;
    for (auto& c : n.components())
        if (c->IsAlive() && c->enabled())
            if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) elements.push_back(e);
    if (elements.empty() && !HasEnabled<ILayoutGroup>(n)) return;
    // Children first: a parent's sizes come from its children's.
    for (auto& ch : n.children())
        if (ch->IsAlive()) Calculate(ch->GetComponent<RectTransform>(), axis);
    for (auto* e : elements) {
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// Applies sizes for one axis from the top down, because children are placed using the size their
// parent has just received. The descent stops at a node without controllers.
void Control(RectTransform* rt, int axis) {
    if (!rt || !rt->node()->activeInHierarchy()) return;
    Node& n = *rt->node();
    std::vector<ILayoutController*> controllers;
    for (auto& c : n.components())
        if (c->IsAlive() && c->enabled())
            if (auto* e = dynamic_cast<ILayoutController*>(c.get())) controllers.push_back(e);
    if (controllers.empty()) return;
    auto run = [axis](ILayoutController* c) {
        if (axis == 0)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    };
    // Own size first, then the children placed inside it.
    for (auto* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c)) run(c);
    for (auto* c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c)) run(c);
    for (auto& ch : n.children())
        if (ch->IsAlive()) Control(ch->GetComponent<RectTransform>(), axis);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    if (!rt || !rt->IsAlive()) return;
    ++g_rebuilding;
    // Widths are finished before heights are gathered, because a height can depend on the final
    // width, as with the number of rows in a flexible grid.
    Calculate(rt, 0);
    Control(rt, 0);
    Calculate(rt, 1);
    Control(rt, 1);
    --g_rebuilding;
}

void LayoutRebuilder::RebuildPending() {
    // The list is moved out so that the loop does not walk the shared one. The clear gives the
    // moved-from vector a definite empty state.
    auto pending = std::move(Pending());
    Pending().clear();
    for (auto& h : pending)
        if (RectTransform* rt = h.Get(); rt && rt->node()->activeInHierarchy())
            ForceRebuildLayoutImmediate(rt);
}

size_t LayoutRebuilder::pendingCount() {
    return Pending().size();
}

// -------------------------------------------------------------- LayoutGroup

LayoutGroup::LayoutGroup() = default;
// Copies settings only. The child list and the totals belong to the source's own node and are
// filled again by the next rebuild.
LayoutGroup::LayoutGroup(const LayoutGroup& o)
    : Component(o), padding(o.padding), childAlignment(o.childAlignment) {}

void LayoutGroup::SetDirty() {
    if (auto* r = node() ? rt() : nullptr) LayoutRebuilder::MarkLayoutForRebuild(r);
}

void LayoutGroup::OnEnable() {
    SetDirty();
}
// Marks the parent instead of this node, because the disabled group no longer counts as one but
// the layout around it may change.
void LayoutGroup::OnDisable() {
    if (node() && node()->parent())
        if (auto* prt = node()->parent()->GetComponent<RectTransform>())
            LayoutRebuilder::MarkLayoutForRebuild(prt);
}

// Builds the list of children to lay out, in sibling order. Inactive children, those without a
// rectangle and those with an enabled LayoutElement that asks to be ignored take no space.
void LayoutGroup::CollectChildren() {
    rectChildren_.clear();
    for (auto& ch : node()->children()) {
        if (!ch->IsAlive() || !ch->activeInHierarchy()) continue;
        auto* r = ch->GetComponent<RectTransform>();
        if (!r) continue;
        auto* le = ch->GetComponent<LayoutElement>();
        if (le && le->enabled() && le->ignoreLayout) continue;
        rectChildren_.push_back(r);
    }
}

// The child list is refreshed in this pass alone and reused by the later ones, so the horizontal
// calculation must come first in a rebuild.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Reads the alignment as a cell of a 3 by 3 grid numbered row by row, giving 0, 0.5 or 1. Value 5
// is column 2 and row 1, so 1.0 horizontally and 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? static_cast<float>(childAlignment % 3) * 0.5f
                     : static_cast<float>(childAlignment / 3) * 0.5f;
}

// Shares out the free space by alignment. With 200 available, content of 100, total padding of 20
// and left padding of 10, the surplus is 80; centred, the content starts at 10 + 40 = 50. If the
// content is too large, the surplus is negative and centred content overflows on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = rt()->rect().size()[axis];
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    // Children are anchored to the parent's top-left corner.
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    glm::vec2 sd = child->sizeDelta();
    sd[axis] = size;
    child->SetSizeDelta(sd);
    glm::vec2 ap = child->anchoredPosition();
    const glm::vec2 pivot = child->pivot();
    // Converts an edge distance into a pivot position. Vertical distances are measured down from
    // the top while y grows upward, hence the minus signs. For pos 10, size 40 and pivot 0.5, the
    // result is 30 on x and -30 on y.
    ap[axis] = axis == 0 ? pos + size * pivot[axis] : -pos - size * (1.0f - pivot[axis]);
    child->SetAnchoredPosition(ap);
}

// ------------------------------------------------- horizontal / vertical

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
    // A child that keeps its own size reports it as both minimum and preferred, so it is never
    // squeezed.
    if (!controlSize) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives the child a share of the spare space even if it asks for none. When
    // its size is not controlled, its cell grows and the child is aligned inside it.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the stacking direction: the width of a vertical group or the
    // height of a horizontal one. Across it the largest child decides; along it the children add
    // up.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (RectTransform* child : rectChildren_) {
        float mn, pref, flex;
        GetChildSizes(*child, axis, controlSize, forceExpand, mn, pref, flex);
        if (alongOtherAxis) {
            totalMin = std::max(mn + combinedPadding, totalMin);
            totalPreferred = std::max(pref + combinedPadding, totalPreferred);
            totalFlexible = std::max(flex, totalFlexible);
        } else {
            totalMin += mn + spacing;
            totalPreferred += pref + spacing;
            totalFlexible += flex;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        // The loop adds a gap after every child, so the last one is taken back. Three children of
        // 50 with spacing 10 and padding 20 give 20 + 180 - 10 = 190.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Uses the totals stored by CalcAlongAxis for the same axis, so that must have run on the current
// child list.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rt()->rect().size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    if (alongOtherAxis) {
        const float innerSize = size - combinedPadding;
        for (RectTransform* child : rectChildren_) {
            float mn, pref, flex;
            GetChildSizes(*child, axis, controlSize, forceExpand, mn, pref, flex);
            // A flexible child fills the inner size; others stop at their preferred size. With an
            // inner size of 180, a minimum of 50 and a preferred size of 100, the result is 180 if
            // flexible and 100 if not.
            const float required = std::clamp(innerSize, mn, flex > 0 ? size : pref);
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    // Space beyond the preferred total goes to flexible children in proportion to their weight, or
    // moves the whole block by alignment if there are none. A surplus of 60 over a total weight of
    // 3 gives 20 per unit, so a child of weight 2 grows by 40.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
        else if (GetTotalFlexibleSize(axis) > 0)
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // How far the children grow from minimum to preferred size when space is short. A size of 150
    // between totals of 100 and 200 gives 0.5, so a child with minimum 20 and preferred 60 gets
    // 40. The check for equal totals avoids a division by zero.
    float minMaxLerp = 0;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = std::clamp(
            (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
            0.0f, 1.0f);
    for (RectTransform* child : rectChildren_) {
        float mn, pref, flex;
        GetChildSizes(*child, axis, controlSize, forceExpand, mn, pref, flex);
        float childSize = mn + (pref - mn) * minMaxLerp;
        childSize += flex * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            // The child keeps its size and is aligned within its cell, while the position advances
            // by the full cell.
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call fills the child list that CalcAlongAxis sums, so it must come first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}

// ------------------------------------------------------------------- grid

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren_.size());
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        // Enough columns to hold all children in the given rows: 7 children in 3 rows need 3. The
        // small subtraction keeps rounding error from adding a column to an exact fit.
        minColumns = preferredColumns = static_cast<int>(
            std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else {
        // Without a constraint, the group can shrink to one column and prefers a roughly square
        // grid: 7 children prefer 3 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    // One gap fewer than columns: 3 cells of 100 with spacing 10 take 320 plus padding. The
    // flexible size of -1 means no opinion, which GetLayoutProperty skips.
    SetLayoutInputForAxis(
        padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
        padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren_.size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(
            std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        // Reads the width applied by the horizontal passes, so the number of rows follows the real
        // width.
        const float width = rt()->rect().width;
        // One spacing is added to the width because the last column needs no gap after it. A width
        // of 320 without padding, with cells of 100 and spacing 10, gives 330 / 110 = 3 columns.
        // The 0.001 keeps an exact fit from being rounded down.
        const int cellCountX = std::max(
            1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(cellCountX)));
    }
    const float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int n = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        // Sizes only; positions need both counts and follow in the vertical pass.
        for (RectTransform* child : rectChildren_) {
            child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    const float width = rt()->rect().width;
    const float height = rt()->rect().height;
    // Stands for no limit when a cell takes no space. It is small enough that the addition in
    // ceilDiv stays within int for up to 2^30 children.
    constexpr int kMany = 1 << 30;
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        // Division rounded up: 7 children in 3 columns need 2 full rows and one more.
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        cellCountX = cellSize.x + spacing.x <= 0
                         ? kMany
                         : std::max(1, static_cast<int>(std::floor(
                                           (width - padding.horizontal() + spacing.x + 0.001f) /
                                           (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? kMany
                         : std::max(1, static_cast<int>(std::floor(
                                           (height - padding.vertical() + spacing.y + 0.001f) /
                                           (cellSize.y + spacing.y))));
    }
    // The corner's value is split into two bits: the remainder flips columns and the quotient
    // flips rows.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    auto ceilDiv = [](int a, int b) { return b <= 0 ? 1 : (a + b - 1) / b; };
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts the columns and rows really occupied, so that alignment centres the cells in use.
        // If 5 columns fit but there are 3 children, the block is 3 columns wide.
        actualX = std::clamp(cellCountX, 1, std::max(1, n));
        actualY = std::clamp(cellCountY, 1, std::max(1, ceilDiv(n, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, n));
        actualX = std::clamp(cellCountX, 1, std::max(1, ceilDiv(n, cellsPerMainAxis)));
    }
    const glm::vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                             actualY * cellSize.y + (actualY - 1) * spacing.y);
    const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Mirrors the index inside the occupied block: with 3 columns, column 0 becomes 2. Using
        // the count that fits instead would leave a gap at the starting corner.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        // Both axes are placed in the vertical pass, since column and row come from the same
        // index.
        SetChildAlongAxis(rectChildren_[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(rectChildren_[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// ------------------------------------------------------- ContentSizeFitter

void ContentSizeFitter::OnEnable() {
    if (auto* r = node()->GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(r);
}

// Sizes the rectangle from the layout elements on its own node, so their sizes for this axis must
// have been calculated before. An unconstrained axis keeps its current size.
void ContentSizeFitter::Fit(int axis) {
    auto* r = node()->GetComponent<RectTransform>();
    if (!r) return;
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    r->SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize
                                           ? LayoutUtility::GetMinSize(*r, axis)
                                           : LayoutUtility::GetPreferredSize(*r, axis));
}

}  // namespace eng
