/*
 * Resolves which canvas a node belongs to, lists graphics in draw order, sizes screen canvases,
 * and answers opacity, input and clipping queries. Lookups walk parent links on demand and cache
 * nothing, so reparenting or disabling a component shows in the next call. Listing goes the other
 * way, depth first from the canvas node, and stops at nested enabled canvases. Fit takes scale and
 * size from the scaler on the same node and is run again when either component is enabled or the
 * canvas's parent changes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"

namespace eng {

// ------------------------------------------------------------------ Canvas

Canvas* Canvas::CanvasOf(const Node* node) {
    // A disabled canvas is passed over, so nodes below it draw into the next enabled one up.
    for (const Node* n = node; n; n = n->parent())
        if (auto* c = n->GetComponent<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

// Never stops at the first match: each enabled canvas further up overwrites the last, leaving the
// topmost.
Canvas* Canvas::RootCanvasOf(const Node* node) {
    Canvas* found = nullptr;
    for (const Node* n = node; n; n = n->parent())
        if (auto* c = n->GetComponent<Canvas>())
            if (c->enabled()) found = c;
    return found;
}

// The search starts at the parent, so this canvas's own enabled flag plays no part. False
// guarantees a node with a parent, which the sorting methods dereference without a check.
bool Canvas::isRootCanvas() const {
    return !node() || !node()->parent() || !CanvasOf(node()->parent());
}

Canvas* Canvas::rootCanvas() const {
    Canvas* r = RootCanvasOf(node());
    return r ? r : const_cast<Canvas*>(this);
}

// Climbs until a canvas overrides or is the root. With a root at 0 and a nested canvas overriding
// to 5, a plain canvas inside the latter gets 5.
int Canvas::effectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    Canvas* p = CanvasOf(node()->parent());
    return p ? p->effectiveSortingOrder() : sortingOrder;
}

int Canvas::effectiveSortingLayer() const {
    if (isRootCanvas() || overrideSorting) return sortingLayer;
    Canvas* p = CanvasOf(node()->parent());
    return p ? p->effectiveSortingLayer() : sortingLayer;
}

const IEventCamera* Canvas::worldCamera() const {
    if (worldCameraRef) return worldCameraRef;
    // Recurses at most once, because the topmost enabled canvas is itself a root.
    if (!isRootCanvas()) return rootCanvas()->worldCamera();
    if (renderMode == RenderMode::WorldSpace) return nullptr;
    return &UiSystem::Get().uiCamera();
}

namespace {
// Parents come before children and siblings keep their order. Canvases are looked for before any
// graphic is added, since a graphic may precede the canvas among the node's components.
void Collect(const Node& n, const Canvas* self, std::vector<Graphic*>& out) {
    if (!n.activeInHierarchy()) return;
    for (auto& c : n.components()) {
        if (!c->IsAlive()) continue;
        if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv != self && cv->enabled())
            return;  // a nested canvas lists its own
    }
    for (auto& c : n.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            g->SetDepth(static_cast<int>(out.size()));
            out.push_back(g);
        }
    }
    for (auto& ch : n.children())
        if (ch->IsAlive()) Collect(*ch, self, out);
}
}  // namespace

// The list is emptied even when the canvas is inactive. Graphics that drop out keep their old
// depth.
void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    out.clear();
    if (!node() || !isActiveAndEnabled()) return;
    const Node& n = *node();
    for (auto& c : n.components())
        if (c->IsAlive() && c->enabled())
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                g->SetDepth(static_cast<int>(out.size()));
                out.push_back(g);
            }
    for (auto& ch : n.children())
        if (ch->IsAlive()) Collect(*ch, this, out);
}

namespace {
// Walks the draw order of Collect, counting graphics until `target`.
bool CountBefore(const Node& n, const Canvas* self, const Node* target, int& count) {
    if (!n.activeInHierarchy()) return false;
    for (auto& c : n.components()) {
        if (!c->IsAlive()) continue;
        if (auto* cv = dynamic_cast<Canvas*>(c.get()); cv && cv != self && cv->enabled())
            return false;
    }
    // Tested before counting, so the target's own graphics are excluded; the canvas's own node
    // gives 0.
    if (&n == target) return true;
    for (auto& c : n.components())
        if (c->IsAlive() && c->enabled() && dynamic_cast<Graphic*>(c.get())) ++count;
    for (auto& ch : n.children())
        if (ch->IsAlive() && CountBefore(*ch, self, target, count)) return true;
    return false;
}
}  // namespace

int Canvas::GraphicsDrawnBefore(const Node* target) const {
    if (!node() || !isActiveAndEnabled() || !target) return -1;
    int count = 0;
    return CountBefore(*node(), this, target, count) ? count : -1;
}

void Canvas::Fit() {
    if (!IsAlive() || !node()) return;
    auto* rt = node()->GetOrAddComponent<RectTransform>();
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) {
        scaleFactor_ = 1.0f;
        return;
    }
    UiSystem& ui = UiSystem::Get();
    const glm::vec2 screen = ui.screenSize();
    auto* scaler = node()->GetComponent<CanvasScaler>();
    scaleFactor_ = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
    // Written as a negation so that NaN is caught along with zero and negative scales, before the
    // division below.
    if (!(scaleFactor_ > 0.0f)) scaleFactor_ = 1.0f;
    node()->SetLocalPosition({0.0f, 0.0f, planeDistance});
    node()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The node's scale is constant; differences in screen size go into the root rectangle instead.
    // At scale factor 2 without Letterbox, a 1920x1080 screen gives 960x540 units.
    node()->SetLocalScale(glm::vec3(ui::kWorldPerDesign));
    rt->SetPivot({0.5f, 0.5f});
    rt->SetRootSize(scaler && scaler->enabled() ? scaler->CanvasSizeFor(screen)
                                                : screen / scaleFactor_);
}

void Canvas::Awake() {
    Fit();
}

void Canvas::OnEnable() {
    UiSystem::Get().RegisterCanvas(this);
    Fit();
}

void Canvas::OnDisable() {
    if (auto* ui = UiSystem::TryGet()) ui->UnregisterCanvas(this);
}

// ------------------------------------------------------------ CanvasScaler

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    if (screenMatchMode == ScreenMatchMode::Letterbox)
        return ui::FitScale(screen, referenceResolution);
    // Blend in log space so that halfway between width and height is symmetric.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a width ratio of 2, a height ratio of 0.5 and m = 0.5, the logs 1 and -1 meet at 0,
    // giving scale 1; a plain average would give 1.25.
    return std::pow(2.0f, logW + (logH - logW) * m);
}

glm::vec2 CanvasScaler::CanvasSizeFor(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize &&
        screenMatchMode == ScreenMatchMode::Letterbox && referenceResolution.x > 0 &&
        referenceResolution.y > 0)
        return ui::FitCanvasSize(screen, referenceResolution);
    // For a 2000x1000 screen, a 1000x1000 reference and a match of 0, the scale is 2 and the
    // canvas 1000x500.
    const float s = ScaleFor(screen);
    return s > 0 ? screen / s : screen;
}

// The canvas may have been fitted before this scaler was enabled, so it is fitted again.
void CanvasScaler::OnEnable() {
    if (auto* c = node()->GetComponent<Canvas>()) c->Fit();
}

// ------------------------------------------------------------- CanvasGroup

float CanvasGroup::AlphaAt(const Node* node) {
    float a = 1.0f;
    for (const Node* n = node; n; n = n->parent())
        if (auto* g = n->GetComponent<CanvasGroup>()) {
            // A disabled group neither multiplies nor ends the walk, even if it ignores its
            // parents.
            if (!g->enabled()) continue;
            a *= g->alpha();
            // Leaves after the group's own alpha has been applied, so only groups above it are cut
            // off.
            if (g->ignoreParentGroups) break;
        }
    return a;
}

bool CanvasGroup::InteractableAt(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (auto* g = n->GetComponent<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // One blocking group is enough. Its flag is read before ignoreParentGroups, which
            // shields from ancestors only.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (auto* g = n->GetComponent<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) break;
        }
    return true;
}

// -------------------------------------------------------------- RectMask2D

Rect RectMask2D::canvasRect() const {
    auto* rt = node()->GetComponent<RectTransform>();
    if (!rt) return {};
    Rect r = rt->canvasRect();
    // Padding in local units; canvases of windows are unrotated, so scale it by the bounds.
    const Rect local = rt->rect();
    // A rectangle 100 wide locally and 200 on the canvas gives sx = 2, so left padding 10 and
    // right padding 5 move x by 20 and leave a width of 170. A zero local size falls back to 1 to
    // avoid dividing by it.
    const float sx = local.width != 0 ? r.width / local.width : 1.0f;
    const float sy = local.height != 0 ? r.height / local.height : 1.0f;
    r.x += padding.x * sx;
    r.y += padding.y * sy;
    r.width -= (padding.x + padding.z) * sx;
    r.height -= (padding.y + padding.w) * sy;
    return r;
}

bool RectMask2D::ContainsLocal(glm::vec2 local) const {
    auto* rt = node()->GetComponent<RectTransform>();
    // Without a rectangle nothing is excluded, whereas canvasRect returns a default Rect.
    if (!rt) return true;
    Rect r = rt->rect();
    r.x += padding.x;
    r.y += padding.y;
    r.width -= padding.x + padding.z;
    r.height -= padding.y + padding.w;
    return r.Contains(local);
}

}  // namespace eng
