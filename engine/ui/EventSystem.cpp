/*
 * Turns queued pointer input into handler calls on scene nodes. The input methods append to a
 * queue, and Process, run in the engine's input phase or called directly, drains it in arrival
 * order. A down, move or scroll stores the new position, casts at it, updates hover, then notifies
 * handlers at or above the front hit. State is kept per pointer id and outlives the release, since
 * double clicks compare a press with the one before. Press, drag and release share that state, so
 * the order in which fields are set and handlers run matters.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace eng {

// Asks the raycaster of the current hit for its camera at call time, so that raycaster must still
// exist. Null when nothing was hit.
const IEventCamera* PointerEventData::enterEventCamera() const {
    return pointerCurrentRaycast.module ? pointerCurrentRaycast.module->eventCamera() : nullptr;
}
const IEventCamera* PointerEventData::pressEventCamera() const {
    return pointerPressRaycast.module ? pointerPressRaycast.module->eventCamera() : nullptr;
}

EventSystem::EventSystem() {
    // The callback captures this, so the destructor has to remove it. Without an engine the id
    // stays 0, which the destructor takes as nothing to remove, and events then wait for a direct
    // Process call.
    if (Engine* e = Engine::TryGet()) systemId_ = e->AddSystem(Phase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
    if (Engine* e = Engine::TryGet(); e && systemId_) e->RemoveSystem(systemId_);
}

EventSystem& EventSystem::Get() {
    Engine& e = Engine::Get();
    if (auto* s = e.Find<EventSystem>()) return *s;
    return e.Emplace<EventSystem>();
}

EventSystem* EventSystem::TryGet() {
    Engine* e = Engine::TryGet();
    return e ? e->Find<EventSystem>() : nullptr;
}

void EventSystem::SetScreenSize(glm::vec2 pixels) {
    UiSystem::Get().SetScreenSize(pixels);
}

void EventSystem::PointerDown(int id, glm::vec2 px) {
    queue_.push_back({Kind::Down, id, px, {}});
}
void EventSystem::PointerMove(int id, glm::vec2 px) {
    queue_.push_back({Kind::Move, id, px, {}});
}
void EventSystem::PointerUp(int id, glm::vec2 px) {
    queue_.push_back({Kind::Up, id, px, {}});
}
void EventSystem::Scroll(glm::vec2 px, glm::vec2 delta) {
    queue_.push_back({Kind::Scroll, -1, px, delta});
}

void EventSystem::Process() {
    if (processing_) return;  // a handler feeding input waits for the next pass
    processing_ = true;
    // The event is copied and popped before it is handled, so handlers can append to the queue.
    // Whatever they add is reached by this same loop, after the events already waiting.
    while (!queue_.empty()) {
        Queued q = queue_.front();
        queue_.pop_front();
        switch (q.kind) {
            case Kind::Down:
                HandleDown(q.id, q.px);
                break;
            case Kind::Move:
                HandleMove(q.id, q.px);
                break;
            case Kind::Up:
                HandleUp(q.id, q.px);
                break;
            case Kind::Scroll:
                HandleScroll(q.px, q.delta);
                break;
        }
    }
    processing_ = false;
}

bool EventSystem::IsPointerDown(int id) const {
    return std::find(down_.begin(), down_.end(), id) != down_.end();
}

// Null for an id that has had no event handled yet; input still in the queue does not count.
const PointerEventData* EventSystem::GetPointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int id) const {
    // A negative id matches every pointer, so one hovering pointer is enough.
    for (auto& [pid, d] : pointers_)
        if ((id < 0 || pid == id) && d.pointerEnter) return true;
    return false;
}

float EventSystem::dragThresholdPixels() const {
    // With a threshold of 10 and a scale factor of 2, a press has to travel 20 pixels.
    return pixelDragThreshold * UiSystem::Get().scaleFactor();
}

void EventSystem::RegisterRaycaster(BaseRaycaster* r) {
    // A second registration would report each hit twice. The list does not own the raycasters, so
    // each must unregister before it is destroyed.
    if (std::find(raycasters_.begin(), raycasters_.end(), r) == raycasters_.end())
        raycasters_.push_back(r);
}

void EventSystem::UnregisterRaycaster(BaseRaycaster* r) {
    raycasters_.erase(std::remove(raycasters_.begin(), raycasters_.end(), r), raycasters_.end());
}

// True when a lies in front of b. Keys are tried in turn and the first difference decides: within
// one module, sorting order 5 beats order 0 whatever their depths. Both modules must be set, as
// they are dereferenced when they differ.
bool EventSystem::RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
    if (a.module != b.module) {
        const IEventCamera* ca = a.module->eventCamera();
        const IEventCamera* cb = b.module->eventCamera();
        // Camera depth counts only between two different cameras; a raycaster without one falls
        // through to the priorities below.
        if (ca && cb && ca != cb && ca->depth() != cb->depth()) return ca->depth() > cb->depth();
        const int sa = a.module->sortOrderPriority(), sb = b.module->sortOrderPriority();
        if (sa != sb) return sa > sb;
        const int ra = a.module->renderOrderPriority(), rb = b.module->renderOrderPriority();
        if (ra != rb) return ra > rb;
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depths under different roots are unrelated numbers, so such hits are separated by distance
    // instead.
    if (a.depth != b.depth && a.depthRootOrModule() == b.depthRootOrModule())
        return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    results.clear();
    // Copy: a raycaster may unregister while it is asked (a node deactivated by a listener).
    auto casters = raycasters_;
    for (BaseRaycaster* r : casters)
        if (r->raycasterActive()) r->Raycast(data, results);
    // Stable, so hits that tie on every key stay in registration order.
    std::stable_sort(results.begin(), results.end(), RaycastComparer);
}

PointerEventData& EventSystem::Data(int id) {
    // Created on first use and not erased on release, which keeps lastPress and clickTime for the
    // next press. Map references survive insertions, so a caller's reference stays valid when
    // another id is added.
    auto& d = pointers_[id];
    d.pointerId = id;
    return d;
}

Node* EventSystem::RaycastFront(PointerEventData& d) {
    RaycastAll(d, scratch_);
    // The front hit is copied out because scratch_ is overwritten by the next cast. A miss stores
    // an empty result, which drops the previous hit.
    d.pointerCurrentRaycast = scratch_.empty() ? RaycastResult{} : scratch_.front();
    return d.pointerCurrentRaycast.gameObject.Get();
}

namespace {
// Nearest node that is an ancestor of both, counting the nodes themselves; null when either is
// null or they share no tree.
Node* CommonRoot(Node* a, Node* b) {
    for (Node* x = a; x; x = x->parent())
        for (Node* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}
}  // namespace

// Moves the hover from the old node to newEnter, telling only the nodes whose state changes. Going
// from child A to child B of one panel exits A and enters B, while the panel hears nothing.
// Entering a child from its parent sends no exit at all.
void EventSystem::HandleEnterExit(PointerEventData& d, Node* newEnter) {
    if (!newEnter || !d.pointerEnter) {
        // Iterates a copy, because handlers receive d and could change its list.
        auto hovered = d.hovered;
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(
                h.Get(), d,
                [](IPointerExitHandler& x, PointerEventData& e) { x.OnPointerExit(e); });
        d.hovered.clear();
        if (!newEnter) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (d.pointerEnter == newEnter) return;
    Node* common = CommonRoot(d.pointerEnter.Get(), newEnter);
    for (Node* t = d.pointerEnter.Get(); t && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(
            t, d, [](IPointerExitHandler& x, PointerEventData& e) { x.OnPointerExit(e); });
        d.hovered.erase(std::remove(d.hovered.begin(), d.hovered.end(), Handle<Node>(t)),
                        d.hovered.end());
    }
    // Set between the two walks: exit handlers still see the old node, enter handlers the new one.
    d.pointerEnter = newEnter;
    for (Node* t = newEnter; t && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(
            t, d, [](IPointerEnterHandler& x, PointerEventData& e) { x.OnPointerEnter(e); });
        d.hovered.emplace_back(t);
    }
}

void EventSystem::HandleDown(int id, glm::vec2 px) {
    if (IsPointerDown(id)) HandleUp(id, Data(id).position);  // lost release
    PointerEventData& d = Data(id);
    d.delta = glm::vec2(0.0f);
    // The position must be set before the cast, since the raycasters read it from d.
    d.position = px;
    d.pressPosition = px;
    d.scrollDelta = glm::vec2(0.0f);
    d.used = false;
    Node* hit = RaycastFront(d);
    HandleEnterExit(d, hit);
    d.eligibleForClick = true;
    d.dragging = false;
    // Reset before any handler runs, so OnPointerDown or OnInitializePotentialDrag can switch the
    // threshold off for this press.
    d.useDragThreshold = true;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // Added before the handlers run, so they already see this pointer as down.
    down_.push_back(id);

    Node* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, d, [](IPointerDownHandler& h, PointerEventData& e) { h.OnPointerDown(e); });
    // With no down handler in the chain, the click handler takes the press, so a node that handles
    // only clicks can still be clicked.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    const float now = Time::unscaledTime();
    // Times are measured from press to press. With a limit of 0.3 s, presses on one node at 1.0,
    // 1.2 and 1.4 s count 1, 2 and 3. OnPointerDown has already run and saw the previous count.
    if (pressed && d.lastPress == pressed && now - d.clickTime < doubleClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    // Chosen once at the press and kept until release, even when the pointer leaves the node.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (d.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.pointerDrag.Get(), d, [](IInitializePotentialDragHandler& h, PointerEventData& e) {
                h.OnInitializePotentialDrag(e);
            });
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    if (!d.IsPointerMoving()) return;
    const float t = dragThresholdPixels();
    const glm::vec2 moved = d.pressPosition - d.position;
    // Compares squares to avoid a root: a move of (12, 16) gives 400, which just reaches a
    // threshold of 20.
    const bool past = !d.useDragThreshold || glm::dot(moved, moved) >= t * t;
    // A press that wandered past the threshold is no longer a tap.
    if (past) d.eligibleForClick = false;
    if (!d.pointerDrag) return;
    if (!d.dragging && past) {
        ExecuteEvents::Execute<IBeginDragHandler>(
            d.pointerDrag.Get(), d,
            [](IBeginDragHandler& h, PointerEventData& e) { h.OnBeginDrag(e); });
        // Set after OnBeginDrag, so that handler still reads false. The same move goes on to
        // deliver the first OnDrag.
        d.dragging = true;
    }
    if (!d.dragging) return;
    // The drag belongs to someone else than the press: the press ends here.
    if (d.pointerPress != d.pointerDrag.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            d.pointerPress.Get(), d,
            [](IPointerUpHandler& h, PointerEventData& e) { h.OnPointerUp(e); });
        // Clearing the press keeps the release from sending a second OnPointerUp or a click.
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.Get(), d,
                                         [](IDragHandler& h, PointerEventData& e) { h.OnDrag(e); });
}

void EventSystem::HandleMove(int id, glm::vec2 px) {
    PointerEventData& d = Data(id);
    d.delta = px - d.position;
    d.position = px;
    Node* hit = RaycastFront(d);
    HandleEnterExit(d, hit);
    if (IsPointerDown(id)) ProcessDrag(d);
}

void EventSystem::HandleUp(int id, glm::vec2 px) {
    if (!IsPointerDown(id)) return;
    PointerEventData& d = Data(id);
    // A release at a new place is first played as a move, so hover and drag catch up before the
    // press ends.
    if (px != d.position) HandleMove(id, px);
    d.delta = glm::vec2(0.0f);
    Node* hit = RaycastFront(d);

    ExecuteEvents::Execute<IPointerUpHandler>(
        d.pointerPress.Get(), d,
        [](IPointerUpHandler& h, PointerEventData& e) { h.OnPointerUp(e); });
    Node* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the nearest click handler under the release to be the node that took the
    // press. If a child took it with a down handler and only its parent handles clicks, none is
    // sent.
    if (d.pointerPress && d.pointerPress == upHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(
            d.pointerPress.Get(), d,
            [](IPointerClickHandler& h, PointerEventData& e) { h.OnPointerClick(e); });
    if (d.pointerDrag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(
            d.pointerDrag.Get(), d,
            [](IEndDragHandler& h, PointerEventData& e) { h.OnEndDrag(e); });

    // Keeps the older value when the press was handed to a drag or its node is gone.
    d.lastPress = d.pointerPress.Get() ? d.pointerPress : d.lastPress;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.dragging = false;
    d.pointerDrag = nullptr;
    down_.erase(std::remove(down_.begin(), down_.end(), id), down_.end());
    // A finger that lifts leaves whatever it was over.
    HandleEnterExit(d, nullptr);
}

void EventSystem::HandleScroll(glm::vec2 px, glm::vec2 delta) {
    // Scrolls carry no pointer id and share entry -1, so delta is measured from that entry's last
    // position.
    PointerEventData& d = Data(-1);
    d.delta = px - d.position;
    d.position = px;
    d.scrollDelta = delta;
    Node* hit = RaycastFront(d);
    HandleEnterExit(d, hit);
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(
        hit, d, [](IScrollHandler& h, PointerEventData& e) { h.OnScroll(e); });
}

}  // namespace eng
