/*
 * Turns anchors, pivot, size delta and anchored offset into a cached rectangle and a node
 * position, and keeps them in step down the tree. A typical setter calls Pull to adopt an outside
 * move of the node, changes its field, calls Push to recompute, place the node and update the
 * children, then marks the layout for rebuild. The node's transform version tells outside moves
 * from this class's own writes. The last methods only read: they carry the rectangle into world or
 * canvas space, or map a ray back into it.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// Reading through anchoredPosition() brings along a move of the source node that was not pulled
// yet. seenVersion_ keeps its default because the copy belongs to another node; OnCloned sets it.
RectTransform::RectTransform(const RectTransform& o)
    : Component(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      anchored_(o.anchoredPosition()),
      rect_(o.rect_),
      hasRootSize_(o.hasRootSize_),
      rootSize_(o.rootSize_) {}

void RectTransform::OnCloned(const CloneMap&) {
    // The copy's node got the original's local position; the stored offset stays valid.
    if (node()) seenVersion_ = node()->transformVersion();
}

RectTransform* RectTransform::parentRect() const {
    Node* n = node();
    if (!n || !n->parent()) return nullptr;
    return n->parent()->GetComponent<RectTransform>();
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return glm::vec2(0.0f);
    const Rect& pr = p->rect_;
    // The pivot picks a point between the anchors: a parent 200 wide starting at -100, with
    // anchors 0..1 and pivot 0.25, gives -100 + 200 * 0.25 = -50.
    const glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return pr.min() + pr.size() * a;
}

void RectTransform::Pull() const {
    Node* n = node();
    if (!n || n->transformVersion() == seenVersion_) return;
    anchored_ = glm::vec2(n->localPosition()) - AnchorReference();
    seenVersion_ = n->transformVersion();
}

glm::vec2 RectTransform::anchoredPosition() const {
    Pull();
    return anchored_;
}

void RectTransform::Recalculate() {
    glm::vec2 size;
    if (hasRootSize_) {
        size = rootSize_;
    } else if (const RectTransform* p = parentRect()) {
        // With stretched anchors sizeDelta is a difference from the parent: 200 * (1 - 0) - 20 =
        // 180, and pivot 0.5 then puts x at -90.
        size = p->rect_.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    } else {
        size = sizeDelta_;
    }
    rect_ = Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Push(bool force) {
    Node* n = node();
    if (!n) return;
    Pull();
    const Rect before = rect_;
    Recalculate();
    if (!hasRootSize_) {
        const glm::vec2 want = AnchorReference() + anchored_;
        const glm::vec3 cur = n->localPosition();
        if (cur.x != want.x || cur.y != want.y) n->SetLocalPosition({want.x, want.y, cur.z});
    }
    // Taken after the write, so the next Pull does not mistake our own move for an outside one.
    seenVersion_ = n->transformVersion();
    // Children read nothing of this component but its rectangle, so an equal one can end the walk
    // here.
    if (rect_ == before && !force) return;
    for (auto& child : n->children())
        if (child->IsAlive())
            if (auto* rt = child->GetComponent<RectTransform>()) rt->Push(force);
}

void RectTransform::NotifyLayout() {
    if (!IsAlive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(this);
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    // Pull comes before the change: a pending outside move must be converted with the old anchors,
    // or its offset would be measured from the wrong point.
    Pull();
    anchorMin_ = v;
    Push();
    NotifyLayout();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    Pull();
    anchorMax_ = v;
    Push();
    NotifyLayout();
}
void RectTransform::SetAnchors(glm::vec2 mn, glm::vec2 mx) {
    Pull();
    anchorMin_ = mn;
    anchorMax_ = mx;
    Push();
    NotifyLayout();
}
void RectTransform::SetPivot(glm::vec2 v) {
    Pull();
    pivot_ = v;
    Push();
    NotifyLayout();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    Pull();
    sizeDelta_ = v;
    Push();
    NotifyLayout();
}
// A move changes no size, so no layout is marked. Pull runs first so that the comparison uses the
// current offset.
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Pull();
    if (v == anchored_) return;
    anchored_ = v;
    Push();
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}
void RectTransform::SetOffsetMin(glm::vec2 v) {
    // offsetMin() also pulls, so anchored_ is current below. The opposite corner stays put: with
    // sizeDelta 100, pivot 0.5 and anchored 0, moving this corner from -50 to -30 gives anchored
    // 10 and sizeDelta 80, so the maximum is still 10 + 40 = 50.
    const glm::vec2 off = v - offsetMin();
    anchored_ += off * (glm::vec2(1.0f) - pivot_);
    sizeDelta_ -= off;
    Push();
    NotifyLayout();
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 off = v - offsetMax();
    anchored_ += off * pivot_;
    sizeDelta_ += off;
    Push();
    NotifyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* p = parentRect();
    const float parentSize = p ? p->rect_.size()[axis] : 0.0f;
    glm::vec2 sd = sizeDelta_;
    // The inverse of Recalculate: for a size of 150 in a parent of 200 with anchors 0.25..0.75,
    // sizeDelta becomes 150 - 100 = 50.
    sd[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(sd);
}

void RectTransform::Stretch() {
    Pull();
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    sizeDelta_ = glm::vec2(0.0f);
    anchored_ = glm::vec2(0.0f);
    Push();
    NotifyLayout();
}

void RectTransform::SetRootSize(glm::vec2 size) {
    if (hasRootSize_ && rootSize_ == size) return;
    hasRootSize_ = true;
    rootSize_ = size;
    Push();
}

// Trees copied from templates were laid out without their parents: settle the whole subtree.
void RectTransform::Refresh() {
    Push(true);
}

void RectTransform::Awake() {
    Push(true);
}

void RectTransform::OnEnable() {
    NotifyLayout();
}

void RectTransform::OnDisable() {
    // The parent's layout no longer counts this child.
    if (const RectTransform* p = parentRect()) LayoutRebuilder::MarkLayoutForRebuild(p);
}

void RectTransform::OnTransformParentChanged() {
    if (!IsAlive()) return;
    // The stored offset is kept (layout stays local); the node follows the new parent's rect.
    Push(true);
    NotifyLayout();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect& r = rect_;
    const glm::mat4 m = node() ? node()->localToWorldMatrix() : glm::mat4(1.0f);
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height),
            at(r.x + r.width, r.y)};
}

std::array<glm::vec2, 4> RectTransform::GetCanvasCorners() const {
    const Rect& r = rect_;
    glm::mat4 m = node() ? node()->localToWorldMatrix() : glm::mat4(1.0f);
    // Without a root canvas the corners stay in world space.
    if (Canvas* c = node() ? Canvas::RootCanvasOf(node()) : nullptr)
        m = c->node()->worldToLocalMatrix() * m;
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height),
            at(r.x + r.width, r.y)};
}

Rect RectTransform::canvasRect() const {
    auto c = GetCanvasCorners();
    glm::vec2 mn = c[0], mx = c[0];
    for (auto& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn, mx);
}

bool RectTransform::RayToLocal(const Ray& ray, glm::vec2& local) const {
    if (!node()) return false;
    // Solved in double: windows scale from zero, so the axes get tiny.
    const glm::dmat4 m = glm::dmat4(node()->localToWorldMatrix());
    const glm::dvec3 p(m[3]), u(m[0]), v(m[1]);
    const glm::dvec3 n = glm::cross(u, v);
    const double nn = glm::dot(n, n);
    const glm::dvec3 o(ray.origin), d(ray.direction);
    const double dn = glm::dot(d, n);
    // Gives up when the axes span no area or the ray runs parallel to the plane. The form !(nn >
    // 0.0) also rejects NaN.
    if (!(nn > 0.0) || dn == 0.0) return false;
    const double t = glm::dot(p - o, n) / dn;
    const glm::dvec3 w = o + d * t - p;
    const double uu = glm::dot(u, u), uv = glm::dot(u, v), vv = glm::dot(v, v);
    // u and v carry the scale and may be skewed, so w is split along them by solving a 2x2 system.
    // With u = (2,0,0), v = (0,1,0), w = (6,3,0): det = 4, x = 12 * 1 / 4 = 3, y = 3 * 4 / 4 = 3.
    const double det = uu * vv - uv * uv;
    if (!(det > 0.0)) return false;
    const double wu = glm::dot(w, u), wv = glm::dot(w, v);
    local = glm::vec2(static_cast<float>((wu * vv - wv * uv) / det),
                      static_cast<float>((wv * uu - wu * uv) / det));
    return std::isfinite(local.x) && std::isfinite(local.y);
}

}  // namespace eng
