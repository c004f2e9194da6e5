/*
 * Lets UI nodes size and place each other by rule. A node can answer size queries through
 * ILayoutElement, act on rectangles through ILayoutController, or do both, as LayoutGroup does: it
 * keeps totals for its children, reports those totals upward and places the children downward. The
 * vertical, horizontal and grid groups differ in how they calculate their input and place
 * children. Axis 0 is x and width, axis 1 is y and height, and totals must be calculated before
 * they are read.
 */
#pragma once
// Automatic layout: elements report min / preferred / flexible sizes,
// controllers (layout groups, the content size fitter) set rectangles.
// A change marks the outermost layout root above it; pending roots rebuild
// once per frame before drawing, or at once through ForceRebuildLayoutImmediate.
// A rebuild runs the platform's order: sizes bottom-up, then rectangles
// top-down, width first, then height.

#include <climits>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class TextAnchor : int;

// Every method has a default, so an implementer overrides just what it has a say in. The Calculate
// calls come before the size getters are read, so a getter can be as cheap as returning a stored
// number, as in LayoutGroup.
struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // Negative: no opinion.
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};
// Width is set before height because a height may depend on the width already given, as with
// wrapped text.
struct ILayoutController {
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// Controllers of their own rectangle run before the ones that place children.
struct ILayoutSelfController : ILayoutController {};
struct ILayoutGroup : ILayoutController {};

namespace LayoutUtility {
float GetMinSize(const RectTransform& rt, int axis);
float GetPreferredSize(const RectTransform& rt, int axis);
float GetFlexibleSize(const RectTransform& rt, int axis);
}  // namespace LayoutUtility

class LayoutRebuilder {
  public:
    static void MarkLayoutForRebuild(const RectTransform* rt);
    static void ForceRebuildLayoutImmediate(RectTransform* rt);
    static void RebuildPending();
    static size_t pendingCount();
};

// Overrides what a node reports to the layout above it.
class LayoutElement : public Component, public ILayoutElement {
    ENG_COMPONENT(LayoutElement)

    bool ignoreLayout = false;
    // Below zero leaves the value to others, while 0 is a real answer: minW = 0 states a minimum
    // of nothing, -1 states no minimum at all.
    float minW = -1, minH = -1, preferredW = -1, preferredH = -1, flexibleW = -1, flexibleH = -1;
    int priority = 1;

    float minWidth() const override { return minW; }
    float preferredWidth() const override { return preferredW; }
    float flexibleWidth() const override { return flexibleW; }
    float minHeight() const override { return minH; }
    float preferredHeight() const override { return preferredH; }
    float flexibleHeight() const override { return flexibleH; }
    int layoutPriority() const override { return priority; }
};

// Member order matters to code that fills this as an aggregate: left, right, top, bottom. With
// left 10 and right 5, horizontal() is 15, the width that padding takes.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Element and controller at once. The size getters only return the cached totals, which are zero
// until a calculation has filled them, so reading them never triggers work.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
  public:
    LayoutGroup();
    LayoutGroup(const LayoutGroup& o);

    RectOffset padding;
    // Column is value % 3 and row is value / 3, so 5 is column 2, row 1: middle right.
    int childAlignment = 0;  // TextAnchor: 0 upper left .. 8 lower right

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    void SetDirty();

  protected:
    RectTransform* rt() const { return node()->GetComponent<RectTransform>(); }
    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    float GetAlignmentOnAxis(int axis) const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child from the parent's left (axis 0) or top (axis 1) edge.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);

    void OnEnable() override;
    void OnDisable() override;

    // Borrowed pointers: the group lists its children here but does not own them.
    std::vector<RectTransform*> rectChildren_;
    glm::vec2 totalMin_{0.0f}, totalPreferred_{0.0f}, totalFlexible_{0.0f};
};

// One implementation serves both directions. isVertical gives the stacking direction and axis the
// one being worked on: the vertical group stacks on axis 1 and treats axis 0 as the cross axis,
// the horizontal group the other way round.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

  protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                       float& min, float& preferred, float& flexible) const;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENG_COMPONENT(VerticalLayoutGroup)

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENG_COMPONENT(HorizontalLayoutGroup)

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class GridLayoutGroup : public LayoutGroup {
    ENG_COMPONENT(GridLayoutGroup)

    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    // The number holds both directions: value % 2 is 1 for right, value / 2 is 1 for lower, so
    // LowerLeft = 2 splits into 0 and 1.
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  private:
    void SetCellsAlongAxis(int axis);
};

// A controller but no ILayoutElement: it acts on its own node and reports no size itself. Both
// axes start Unconstrained, so each has to be switched on separately.
class ContentSizeFitter : public Component, public ILayoutSelfController {
    ENG_COMPONENT(ContentSizeFitter)

    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

  protected:
    void OnEnable() override;

  private:
    void Fit(int axis);
};

}  // namespace eng
