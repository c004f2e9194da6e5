#pragma once
// Pointer events: the data handed to handlers, the handler interfaces a
// component implements to receive them, raycast results and raycasters.

#include <climits>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiSystem.h"

namespace eng {

class BaseRaycaster;

struct RaycastResult {
    Handle<Node> gameObject;
    BaseRaycaster* module = nullptr;  // identity only; may be gone after the event
    float distance = 0.0f;
    int index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    glm::vec3 worldPosition{0.0f};
    glm::vec2 screenPosition{0.0f};
    // The raycaster whose depths `depth` is ordered with; unset: the module's root.
    // A model held by a canvas takes its place among that canvas's graphics.
    BaseRaycaster* depthRoot = nullptr;

    BaseRaycaster* depthRootOrModule() const;
    bool isValid() const { return module != nullptr && gameObject; }
    void Clear() { *this = RaycastResult{}; }
};

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin top-left, y down
    glm::vec2 delta{0.0f};     // since the previous event of this pointer
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};

    Handle<Node> pointerEnter;     // the node under the pointer
    Handle<Node> pointerPress;     // the node that took the press
    Handle<Node> rawPointerPress;  // the node hit at the press, handler or not
    Handle<Node> lastPress;
    Handle<Node> pointerDrag;  // the node that takes drags
    std::vector<Handle<Node>> hovered;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    // The position in canvas space (design units from the screen centre, y up).
    glm::vec2 canvasPosition() const { return UiSystem::Get().ScreenToCanvas(position); }
    const IEventCamera* enterEventCamera() const;
    const IEventCamera* pressEventCamera() const;
};

// ---- handler interfaces (a component implements the ones it wants)
struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Sends an event to the handlers of one node.
namespace ExecuteEvents {
// Calls `fn` on every active, enabled component of `node` implementing H; false when none.
template <class H, class Fn>
bool Execute(Node* node, PointerEventData& data, Fn fn) {
    if (!node || !node->IsAlive() || !node->activeInHierarchy()) return false;
    // Snapshot: a handler may add or remove components.
    std::vector<Handle<Component>> targets;
    for (auto& c : node->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.Get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c), data);
    return !targets.empty();
}
template <class H>
bool CanHandle(const Node* node) {
    if (!node || !node->activeInHierarchy()) return false;
    for (auto& c : node->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}
// The first node at or above `node` that handles H.
template <class H>
Node* GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->parent())
        if (CanHandle<H>(n)) return n;
    return nullptr;
}
// Executes on the first node at or above `node` that handles H; returns it.
template <class H, class Fn>
Node* ExecuteHierarchy(Node* node, PointerEventData& data, Fn fn) {
    Node* target = GetEventHandler<H>(node);
    if (target) Execute<H>(target, data, fn);
    return target;
}
}  // namespace ExecuteEvents

// A source of pointer hits (one per canvas with a graphic raycaster, one per
// camera that hit-tests colliders).
class BaseRaycaster {
  public:
    virtual ~BaseRaycaster() = default;
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    virtual const IEventCamera* eventCamera() = 0;
    virtual bool raycasterActive() const = 0;
    virtual int sortOrderPriority() { return INT_MIN; }
    virtual int renderOrderPriority() { return INT_MIN; }
    // The raycaster of the root canvas above (depths compare only under the same root).
    virtual BaseRaycaster* rootRaycaster() { return this; }
};

inline BaseRaycaster* RaycastResult::depthRootOrModule() const {
    return depthRoot ? depthRoot : module->rootRaycaster();
}

}  // namespace eng
