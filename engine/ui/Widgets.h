#pragma once
// Interactive widgets: button, pointer-event trigger, vertical scroll view.

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace eng {

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

enum class Transition { None = 0, ColorTint = 1 };

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerClickHandler {
    ENG_COMPONENT(Button)

    // The frame step only fades the tint; clicks come through the event system.
    bool PresentationOnly() const override { return true; }

    Button() = default;
    Button(const Button& o);

    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the tint goes to; the node's own graphic when unset.
    Handle<Graphic> targetGraphic;
    std::string targetGraphicPath;  // from assets, relative to the button's node
    UiEvent<> onClick;

    // Own flag and every canvas group above.
    bool IsInteractable() const;
    void SetInteractable(bool v);
    State currentState() const;
    Graphic* target() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    // Same as a tap: listeners run when interactable.
    void Press();

    // Runs for every button as it wakes (placed in a scene, copied there, or
    // first shown): the one place a game decorates all of its buttons, those
    // of windows, lists and overlays alike, e.g. with press feedback.
    static inline std::function<void(Button&)> onAwake;

    void OnCloned(const CloneMap& map) override { Remap(targetGraphic, map); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ApplyTint(bool instant);
    glm::vec4 StateColor() const;  // the transition's colour for the current state
    bool pressed_ = false;
    bool hovered_ = false;
    glm::vec4 tintFrom_{1.0f}, tintTo_{1.0f};
    float tintTime_ = 0, tintDuration_ = 0;
};

enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

// Per-kind listener lists on a node, in the order they were added.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
    ENG_COMPONENT(EventTrigger)

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // First entry of that kind, or null.
    Entry* Find(EventTriggerType type);

    void OnPointerEnter(PointerEventData& e) override {
        Execute(EventTriggerType::PointerEnter, e);
    }
    void OnPointerExit(PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override {
        Execute(EventTriggerType::PointerClick, e);
    }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Execute(EventTriggerType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Execute(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Execute(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Execute(EventTriggerType::EndDrag, e); }
    void OnScroll(PointerEventData& e) override { Execute(EventTriggerType::Scroll, e); }

  private:
    void Execute(EventTriggerType type, PointerEventData& e);
};

// A scrolling view: the content moves inside the viewport, which clips it.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENG_COMPONENT(ScrollRect)

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // the node's own rectangle when unset
    // From assets: paths relative to the scroll view's node, resolved when it wakes.
    std::string contentPath, viewportPath;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }

    // 0 bottom, 1 top (vertical); 0 left, 1 right (horizontal).
    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 v);
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }

    RectTransform* viewRect() const;
    // The viewport in canvas space: what the content is clipped to.
    Rect viewportClipRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void OnCloned(const CloneMap& map) override {
        Remap(content, map);
        Remap(viewport, map);
    }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void SetNormalizedPosition(int axis, float value);
    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 p);
    bool ScreenToViewLocal(glm::vec2 screen, glm::vec2& local) const;
    void UpdatePrevData();
    static float RubberDelta(float overStretching, float viewSize);

    Rect viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    glm::vec2 velocity_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    glm::vec2 pointerStartLocalCursor_{0.0f};
    glm::vec2 contentStartPosition_{0.0f};
    bool dragging_ = false;
    bool scrolling_ = false;
    bool hasPrev_ = false;
};

}  // namespace eng
