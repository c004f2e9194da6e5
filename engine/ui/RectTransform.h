#pragma once
// Rectangle layout of a UI node, in its parent's rectangle.
//
// The node's local position stays the single source of truth for where the
// pivot is: anchoredPosition is the pivot's offset from the anchor reference
// point, so a tween of the local position and a write of anchoredPosition
// move the same thing. Sizes are cached and pushed down eagerly: a change of
// size or anchors re-places every descendant at once, so world positions
// read right after a change are correct.

#include <array>
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the minimum corner

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    static Rect MinMax(glm::vec2 mn, glm::vec2 mx) {
        return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
    ENG_COMPONENT(RectTransform)

    RectTransform() = default;
    RectTransform(const RectTransform& o);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 mn, glm::vec2 mx);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    // Offsets of the rectangle's corners from the anchors (stretching layouts).
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Size along one axis (0 x, 1 y), keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Full stretch over the parent (anchors 0..1, zero offsets).
    void Stretch();

    // The rectangle in the node's own space, relative to the pivot.
    const Rect& rect() const { return rect_; }
    glm::vec2 size() const { return rect_.size(); }

    // Corners (bottom-left, top-left, top-right, bottom-right) in world space
    // and in the root canvas's space (design units from the screen centre).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    std::array<glm::vec2, 4> GetCanvasCorners() const;
    // Axis-aligned bounds of the canvas corners: what the renderer draws.
    Rect canvasRect() const;

    // Re-reads the parent's rectangle and places the node (after re-parenting
    // or when the parent changed without telling).
    void Refresh();

    // The point where a screen ray meets this rectangle's plane, in local
    // rectangle space; false when the plane is edge-on or degenerate.
    bool RayToLocal(const struct Ray& ray, glm::vec2& local) const;

    RectTransform* parentRect() const;
    // The root size given by a root canvas (no rect parent).
    void SetRootSize(glm::vec2 size);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnCloned(const CloneMap& map) override;

  private:
    glm::vec2 AnchorReference() const;  // in parent's rect space, pivot-relative
    void Pull() const;                  // adopt a local position written by others
    // Places the node and resizes; children follow when the size changed (or always).
    void Push(bool force = false);
    void Recalculate();
    void NotifyLayout();

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    mutable glm::vec2 anchored_{0.0f};
    mutable unsigned seenVersion_ = ~0u;
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    bool hasRootSize_ = false;
    glm::vec2 rootSize_{0.0f};
};

}  // namespace eng
