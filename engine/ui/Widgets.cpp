/*
 * Implements button tinting and clicks, dispatch of trigger entries, and a scroll view with
 * elastic edges and inertia. Button's pointer handlers only set flags and start a fade, which
 * Update then advances frame by frame. In the scroll view, drag and wheel input move the content
 * at once, and LateUpdate afterwards applies spring or glide, measures the drag speed and reports
 * changes. Its edge arithmetic works on cached view and content bounds, both in the view's local
 * space, so UpdateBounds has to run before CalculateOffset whenever layout or position may have
 * changed.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace eng {

// ------------------------------------------------------------------ Button

Button::Button(const Button& o)
    : Component(o),
      interactable(o.interactable),
      transition(o.transition),
      colors(o.colors),
      targetGraphic(o.targetGraphic),
      targetGraphicPath(o.targetGraphicPath),
      onClick(o.onClick) {}

void Button::Awake() {
    // A graphic assigned directly wins over the path. The lookup comes before onAwake, so that
    // callback already sees the resolved target.
    if (!targetGraphic && !targetGraphicPath.empty())
        if (Node* n = node()->Find(targetGraphicPath)) targetGraphic = n->GetComponent<Graphic>();
    if (onAwake) onAwake(*this);
}

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return node() ? node()->GetComponent<Graphic>() : nullptr;
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(node());
}

void Button::SetInteractable(bool v) {
    interactable = v;
    ApplyTint(false);
}

Button::State Button::currentState() const {
    // The order is the priority: a disabled button ignores its flags, and a held one stays Pressed
    // even after the pointer has left it.
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

glm::vec4 Button::StateColor() const {
    glm::vec4 c = colors.normalColor;
    switch (currentState()) {
        case State::Normal:
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    return c * colors.colorMultiplier;
}

void Button::ApplyTint(bool instant) {
    Graphic* g = target();
    if (!g || transition != Transition::ColorTint) return;
    const glm::vec4 c = StateColor();
    if (instant || colors.fadeDuration <= 0) {
        g->tint = c;
        tintDuration_ = 0;
        return;
    }
    // The fade starts from the tint shown now, not from the previous state's colour, so
    // interrupting a fade causes no jump.
    tintFrom_ = g->tint;
    tintTo_ = c;
    tintTime_ = 0;
    tintDuration_ = colors.fadeDuration;
}

void Button::Update() {
    // Interactable may change from above (canvas groups) without telling.
    Graphic* g = target();
    if (!g || transition != Transition::ColorTint) return;
    if (tintDuration_ <= 0) {
        const glm::vec4 c = StateColor();
        // Starts a fade when the state colour has changed without a pointer event. The comparison
        // with tintTo_ stops a finished fade that landed a rounding error away from its goal from
        // restarting every frame.
        if (c != g->tint && c != tintTo_) ApplyTint(false);
        return;
    }
    tintTime_ += Time::unscaledDeltaTime();
    const float t = std::min(1.0f, tintTime_ / tintDuration_);
    g->tint = tintFrom_ + (tintTo_ - tintFrom_) * t;
    if (t >= 1.0f) tintDuration_ = 0;
}

void Button::OnEnable() {
    ApplyTint(true);
}

void Button::OnDisable() {
    // A release or exit may not reach a disabled button, so the flags are dropped here; otherwise
    // it could come back looking pressed.
    pressed_ = hovered_ = false;
    if (Graphic* g = target(); g && transition == Transition::ColorTint) g->tint = glm::vec4(1.0f);
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    ApplyTint(false);
}
void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint(false);
}
void Button::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint(false);
}
void Button::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint(false);
}
void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    // The gate sits here rather than in OnPointerClick, so presses made from code obey the same
    // rules as pointer clicks.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ------------------------------------------------------------ EventTrigger

EventTrigger::Entry* EventTrigger::Find(EventTriggerType type) {
    // Returns the first match as a pointer into triggers itself; treat it as stale once entries
    // are added or removed.
    for (auto& e : triggers)
        if (e.eventID == type) return &e;
    return nullptr;
}

void EventTrigger::Execute(EventTriggerType type, PointerEventData& e) {
    // Copy: a listener may add entries.
    for (size_t i = 0; i < triggers.size(); ++i) {
        // Every entry of this type runs, not just the first. The size is read again on each pass,
        // so a matching entry appended by a listener runs in this same call.
        if (triggers[i].eventID != type) continue;
        auto cb = triggers[i].callback;
        cb.Invoke(e);
    }
}

// -------------------------------------------------------------- ScrollRect

ScrollRect::ScrollRect(const ScrollRect& o)
    : Component(o),
      content(o.content),
      viewport(o.viewport),
      contentPath(o.contentPath),
      viewportPath(o.viewportPath),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      elasticity(o.elasticity),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity),
      onValueChanged(o.onValueChanged) {}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return node() ? node()->GetComponent<RectTransform>() : nullptr;
}

Rect ScrollRect::viewportClipRect() const {
    RectTransform* v = viewRect();
    return v ? v->canvasRect() : Rect{};
}

void ScrollRect::UpdateBounds() {
    RectTransform* v = viewRect();
    RectTransform* c = content.Get();
    if (!v) return;
    // Without content the bounds become an empty Rect; without a view rect the old bounds are left
    // as they were.
    viewBounds_ = v->rect();
    if (!c) {
        contentBounds_ = Rect{};
        return;
    }
    // Content corners in the viewport's space, through the transforms between
    // the two: a window opening from zero scale has a world matrix with no
    // inverse, and its content would go to NaN and never show.
    glm::mat4 toView(1.0f);
    // Climbs from the content towards the view, putting each parent's matrix in front. If the view
    // is not an ancestor, n ends as null and the world matrices are used instead.
    const Node* n = c->node();
    for (; n && n != v->node(); n = n->parent()) toView = n->localMatrix() * toView;
    if (n != v->node()) toView = v->node()->worldToLocalMatrix() * c->node()->localToWorldMatrix();
    const Rect& r = c->rect();
    glm::vec2 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    for (glm::vec2 p :
         {r.min(), glm::vec2(r.x, r.y + r.height), r.max(), glm::vec2(r.x + r.width, r.y)}) {
        // All four corners are transformed because a rotation between the two nodes can make any
        // of them the extreme one.
        const glm::vec2 q(toView * glm::vec4(p, 0.0f, 1.0f));
        mn = glm::min(mn, q);
        mx = glm::max(mx, q);
    }
    glm::vec2 size = mx - mn;
    glm::vec2 center = (mn + mx) * 0.5f;
    // Content smaller than the view behaves as if it filled it, around its pivot.
    const glm::vec2 excess = viewBounds_.size() - size;
    const glm::vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            // With a view from -50 to 50 and content 40 high at its top (centre 30, pivot 1),
            // excess is 60, so the centre moves by 60 * 0.5 to 0 and the size becomes 100. The
            // bounds then match the view and no correction arises.
            center[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = viewBounds_.size()[a];
        }
    contentBounds_ = Rect{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    // Returns the correction that closes the gap left at an edge if the content moved by delta.
    // With a view of 0..100, content of 0..300 and delta 20, the left edge would sit at 20, so the
    // offset is -20. UpdateBounds pads the content to at least the view's size, so only one side
    // per axis can gap; the 0.001 tolerance absorbs rounding.
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    glm::vec2 mn = contentBounds_.min(), mx = contentBounds_.max();
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        const float maxOffset = viewBounds_.max().x - mx.x;
        const float minOffset = viewBounds_.min().x - mn.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        const float maxOffset = viewBounds_.max().y - mx.y;
        const float minOffset = viewBounds_.min().y - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float over, float viewSize) {
    // Turns overshoot into a damped distance that keeps the sign and approaches viewSize however
    // far the pull goes. For over = 100 and viewSize = 1000 the inner term is 0.055, giving (1 - 1
    // / 1.055) * 1000, about 52.
    if (viewSize == 0) return 0;
    return (1 - (1 / ((std::abs(over) * 0.55f / viewSize) + 1))) * viewSize *
           (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    const glm::vec2 cur = c->anchoredPosition();
    // A locked axis keeps its current value, so callers may pass a full 2D position. Bounds are
    // refreshed after a move, so they match the new position.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

bool ScrollRect::ScreenToViewLocal(glm::vec2 screen, glm::vec2& local) const {
    RectTransform* v = viewRect();
    if (!v) return false;
    Canvas* cv = Canvas::CanvasOf(v->node());
    // Content outside any canvas is read through the shared UI camera; a canvas without a camera
    // makes the conversion fail.
    const IEventCamera* cam = cv ? cv->worldCamera() : &UiSystem::Get().uiCamera();
    if (!cam) return false;
    return v->RayToLocal(cam->ScreenPointToRay(screen, UiSystem::Get().screenSize()), local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops a running glide before the drag itself begins.
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    pointerStartLocalCursor_ = glm::vec2(0.0f);
    ScreenToViewLocal(e.position, pointerStartLocalCursor_);
    // Cursor and content start positions are stored together, since OnDrag works from their
    // difference.
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    glm::vec2 local;
    if (!ScreenToViewLocal(e.position, local)) return;
    UpdateBounds();
    // Computed from the drag's start rather than added up per event, so rounding and earlier edge
    // corrections do not accumulate.
    glm::vec2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    // The bounds were measured at the current position, so the delta must be relative to that and
    // not to the start of the drag.
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The offset has already put the content exactly at the edge; Elastic now gives back part of
    // the overshoot. For offset.x = -100 in a view 1000 wide, RubberDelta is about -52, so the
    // content rests 52 units past the edge. Clamped stays at the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    glm::vec2 delta = e.scrollDelta;
    delta.y *= -1;  // wheel up moves the content down
    // A view that scrolls on one axis follows whichever wheel axis moved more: with only vertical
    // on, a delta of (3, -1) becomes (0, 3).
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    glm::vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is limited here. Elastic may overshoot and is pulled back by LateUpdate, where
    // scrolling_ softens the spring.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    scrolling_ = true;
    SetContentAnchoredPosition(position);
}

namespace {
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Moves current towards target like a critically damped spring, with velocity carried between
    // calls by the caller. The floor prevents a division by zero when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True once the step has reached or passed the target; it then snaps there with zero velocity
    // instead of swinging back.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0.0f;
    }
    return output;
}
}  // namespace

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // Pending layout could still change the content's size, so it is settled before the bounds are
    // measured.
    LayoutRebuilder::RebuildPending();
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (dt > 0 && !dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) {
                velocity_[axis] = 0;
                continue;
            }
            // The spring acts only on an axis that is out of bounds; within bounds, or in the
            // other movement types, the axis glides on its inertia.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                float smoothTime = elasticity;
                if (scrolling_) smoothTime *= 3.0f;
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            smoothTime, dt);
                // Speeds below 1 unit per second are cut to zero, as the decay alone would only
                // creep towards it.
                if (std::abs(speed) < 1) speed = 0;
                velocity_[axis] = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.25, a speed of 1000 falls to 500 after half a second and 250 after a
                // full one.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The glide may have run past an edge in this step, so the new position is checked
            // again before it is applied.
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Must run before UpdatePrevData, which overwrites the previous position. The blend
        // smooths uneven pointer input: at dt = 0.02 a fifth of the new speed is taken, from 0.1
        // upwards all of it. The result becomes the glide after release.
        const glm::vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        // Listeners run before the state is recorded, so a move one of them makes through
        // SetNormalizedPosition is stored as already reported and does not raise the event again
        // next frame.
        onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    if (RectTransform* c = content.Get()) prevPosition_ = c->anchoredPosition();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

glm::vec2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    glm::vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float cs = contentBounds_.size()[axis], vs = viewBounds_.size()[axis];
        const float cmin = contentBounds_.min()[axis], vmin = viewBounds_.min()[axis];
        // Content that fits has no scroll range, so the result is 0 or 1 instead of a division by
        // zero.
        if (cs <= vs || std::abs(cs - vs) < 1e-4f)
            out[axis] = vmin > cmin ? 1.0f : 0.0f;
        else
            out[axis] = (vmin - cmin) / (cs - vs);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 v) {
    SetNormalizedPosition(0, v.x);
    SetNormalizedPosition(1, v.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    LayoutRebuilder::RebuildPending();
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // The inverse of normalizedPosition: for value 0.25, a view starting at 0 and 200 hidden
    // units, the content's low edge belongs at -50. The node is then shifted by the distance from
    // its present edge.
    const float contentMinPosition = viewBounds_.min()[axis] - value * hidden;
    glm::vec3 local = c->node()->localPosition();
    const float newPos = local[axis] + contentMinPosition - contentBounds_.min()[axis];
    // Shifts of 0.01 or less are ignored, which also leaves a running glide alone; a real jump
    // cancels the glide on that axis.
    if (std::abs(local[axis] - newPos) > 0.01f) {
        local[axis] = newPos;
        c->node()->SetLocalPosition(local);
        velocity_[axis] = 0;
        UpdateBounds();
    }
}

void ScrollRect::Awake() {
    if (!content && !contentPath.empty())
        if (Node* n = node()->Find(contentPath)) content = n->GetComponent<RectTransform>();
    if (!viewport && !viewportPath.empty())
        if (Node* n = node()->Find(viewportPath)) viewport = n->GetComponent<RectTransform>();
}

void ScrollRect::OnEnable() {
    // Forces onValueChanged in the next LateUpdate that has content, even if nothing moved.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    // Ends the drag for good: OnDrag is ignored after re-enabling until a new OnBeginDrag.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = glm::vec2(0.0f);
}

}  // namespace eng
