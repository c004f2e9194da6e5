/*
 * Turns a pointer position into a ray and appends what it meets to a shared result list: graphics
 * of one canvas, or the collider that the physics query reports. Both raycasters register with the
 * event system while enabled, and both ignore positions outside the screen. The graphic path
 * gathers the canvas's graphics, filters and sorts them by depth, then intersects the ray with the
 * plane of those left. The physics path makes one query and, for a model under a canvas, borrows
 * that canvas's sorting values so that its hit can be ordered among graphics.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/anim/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

Canvas* GraphicRaycaster::canvas() const {
    return node() ? node()->GetComponent<Canvas>() : nullptr;
}

const IEventCamera* GraphicRaycaster::eventCamera() {
    Canvas* c = canvas();
    if (!c) return nullptr;
    return c->worldCamera();
}

int GraphicRaycaster::sortOrderPriority() {
    // Only overlay canvases order by their own sorting ahead of distance.
    Canvas* c = canvas();
    if (c && c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay)
        return c->effectiveSortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

// A nested canvas under an overlay root reports the root's order here, while sortOrderPriority
// reports its own effective order. The two answers can therefore differ for the same raycaster.
int GraphicRaycaster::renderOrderPriority() {
    Canvas* c = canvas();
    if (c && c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay)
        return c->rootCanvas()->sortingOrder;
    return BaseRaycaster::renderOrderPriority();
}

// Raycasters of nested canvases resolve to the one on the root canvas, which gives them a common
// identity. If the root has no enabled raycaster, this one stands for itself.
BaseRaycaster* GraphicRaycaster::rootRaycaster() {
    Canvas* c = canvas();
    if (c && !c->isRootCanvas()) {
        Node* rootNode = c->rootCanvas()->node();
        if (auto* r = rootNode->GetComponent<GraphicRaycaster>(); r && r->isActiveAndEnabled())
            return r;
    }
    return this;
}

bool GraphicRaycaster::HitsGraphic(const Graphic& g, const IEventCamera* cam, const Ray& ray) {
    // A depth of -1 marks a graphic that is not in the canvas's drawing list.
    if (g.depth() == -1 || !g.raycastTarget) return false;
    // The rectangle first: it rules out most graphics and is the cheapest test.
    RectTransform* rt = g.rectTransform();
    glm::vec2 local;
    if (!rt || !rt->RayToLocal(ray, local) || !rt->rect().Contains(local)) return false;
    if (g.IsCulled()) return false;
    if (cam) {
        // Depth along the camera's forward axis, not the length of the ray, because the far plane
        // is measured that way. The node's position stands for the whole graphic.
        const float z = glm::dot(g.node()->position() - ray.origin, cam->forward());
        if (z > cam->farClipPlane()) return false;
    }
    return g.Raycast(ray);
}

void GraphicRaycaster::CollectHits(const IEventCamera* cam, const Ray& ray,
                                   const std::vector<Graphic*>& graphics,
                                   std::vector<Graphic*>& hits) {
    for (Graphic* g : graphics)
        if (HitsGraphic(*g, cam, ray)) hits.push_back(g);
    // The stable sort keeps graphics of equal depth in the order they were gathered.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Graphic* a, const Graphic* b) { return a->depth() > b->depth(); });
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Canvas* cv = canvas();
    if (!cv || !cv->isActiveAndEnabled()) return;
    cv->CollectGraphics(graphics_);
    if (graphics_.empty()) return;
    const IEventCamera* cam = eventCamera();
    if (!cam) return;
    const glm::vec2 screen = UiSystem::Get().screenSize();
    const glm::vec2 pos = data.position;
    if (pos.x < 0 || pos.y < 0 || pos.x > screen.x || pos.y > screen.y) return;
    const Ray ray = cam->ScreenPointToRay(pos, screen);

    // The buffers are members so that their storage is reused between events. CollectHits appends,
    // so hits of the previous event must be cleared first.
    hits_.clear();
    CollectHits(cam, ray, graphics_, hits_);
    for (Graphic* g : hits_) {
        Node* go = g->node();
        const glm::vec3 fwd = go->forward();
        // A graphic turned away from the camera is not hit.
        if (ignoreReversedGraphics && glm::dot(cam->forward(), fwd) <= 0.0f) continue;
        // Ray and plane intersection: the plane's offset along its normal divided by the ray's
        // advance along it. An offset of 50 and an advance of 0.5 give a distance of 100. Zero
        // means the ray runs parallel to the plane, and a negative distance puts the plane behind
        // the origin.
        const float denom = glm::dot(fwd, ray.direction);
        if (denom == 0.0f) continue;
        const float distance = glm::dot(fwd, go->position() - ray.origin) / denom;
        if (distance < 0) continue;
        RaycastResult r;
        r.gameObject = go;
        r.module = this;
        r.distance = distance;
        // The index is the list's size before the push, so it continues from results that were
        // already there.
        r.index = static_cast<int>(results.size());
        r.depth = g->depth();
        r.sortingLayer = cv->effectiveSortingLayer();
        r.sortingOrder = cv->effectiveSortingOrder();
        r.worldPosition = ray.origin + ray.direction * distance;
        r.screenPosition = pos;
        results.push_back(r);
    }
}

void GraphicRaycaster::OnEnable() {
    EventSystem::Get().RegisterRaycaster(this);
}

void GraphicRaycaster::OnDisable() {
    // TryGet is used because disabling can happen when there is no event system; then there is
    // nothing to unregister from.
    if (auto* es = EventSystem::TryGet()) es->UnregisterRaycaster(this);
}

// ---------------------------------------------------------- PhysicsRaycaster

const IEventCamera* PhysicsRaycaster::eventCamera() {
    if (camera) return camera;
    if (auto* c = node() ? node()->GetComponent<IEventCameraSource>() : nullptr)
        return &c->eventCamera();
    return &UiSystem::Get().uiCamera();
}

void PhysicsRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    const IEventCamera* cam = eventCamera();
    const glm::vec2 screen = UiSystem::Get().screenSize();
    const glm::vec2 pos = data.position;
    if (pos.x < 0 || pos.y < 0 || pos.x > screen.x || pos.y > screen.y) return;
    Ray ray = cam->ScreenPointToRay(pos, screen);
    // With a unit direction, the range and the hit distance are both in world units.
    ray.direction = glm::normalize(ray.direction);
    RaycastHit hit;
    const float range = maxDistance > 0 ? maxDistance : cam->farClipPlane();
    unsigned mask = eventMask;
    // The node's own camera narrows the layers further. An explicitly set camera skips this,
    // leaving eventMask as the sole filter.
    if (auto* c = !camera && node() ? node()->GetComponent<IEventCameraSource>() : nullptr)
        mask &= c->eventCullingMask();
    const bool hitSomething =
        underThisNodeOnly && node()
            ? Physics::Raycast(*node(), ray, hit, range, static_cast<int>(mask))
            : Physics::Raycast(ray, hit, range, static_cast<int>(mask));
    if (!hitSomething) return;
    Node* n = hit.node();
    if (!n) return;
    RaycastResult r;
    r.gameObject = n;
    r.module = this;
    r.distance = hit.distance;
    r.index = static_cast<int>(results.size());
    r.worldPosition = hit.point;
    r.screenPosition = pos;
    // A model under a canvas is drawn in that canvas's order: it covers the
    // graphics before it and is covered by the ones after it (a window opened
    // on top), so its hit sorts the same way. Against the graphic just under
    // it, the nearer one wins.
    if (Canvas* cv = Canvas::CanvasOf(n)) {
        const int before = cv->GraphicsDrawnBefore(n);
        auto* gr = cv->node()->GetComponent<GraphicRaycaster>();
        if (before >= 0 && gr && gr->isActiveAndEnabled()) {
            r.sortingLayer = cv->effectiveSortingLayer();
            r.sortingOrder = cv->effectiveSortingOrder();
            // With 3 graphics drawn before the model, its hit gets depth 2, which ties with a
            // graphic of depth 2 and beats lower ones. depthRoot names the canvas's root
            // raycaster, since these depths belong to that canvas and not to this raycaster.
            r.depth = before - 1;
            r.depthRoot = gr->rootRaycaster();
        }
    }
    results.push_back(r);
}

void PhysicsRaycaster::OnEnable() {
    EventSystem::Get().RegisterRaycaster(this);
}

void PhysicsRaycaster::OnDisable() {
    if (auto* es = EventSystem::TryGet()) es->UnregisterRaycaster(this);
}

}  // namespace eng
