#pragma once
// Routes pointer events to UI and scene handlers.
//
// The platform (or a test) feeds pointer down / move / up per pointer id in
// screen pixels; they are handled in the input phase of the next frame, or
// at once through Process(). Each event is ray-tested against every
// registered raycaster (one per hit-tested canvas, one per camera that
// tests colliders), the hits are ordered front to back, and the front hit
// gets the events: PointerDown, PointerUp, PointerClick (released over the
// node that took the press, without having moved past the drag threshold),
// InitializePotentialDrag / BeginDrag / Drag / EndDrag (past the threshold),
// Enter / Exit, Scroll.

#include <deque>
#include <map>
#include <vector>

#include "engine/ui/EventData.h"

namespace eng {

class EventSystem {
  public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The service of the current engine, made on first use.
    static EventSystem& Get();
    static EventSystem* TryGet();

    // ---- input (screen pixels, origin top-left, y down)
    void SetScreenSize(glm::vec2 pixels);
    void PointerDown(int pointerId, glm::vec2 px);
    void PointerMove(int pointerId, glm::vec2 px);
    void PointerUp(int pointerId, glm::vec2 px);
    void Scroll(glm::vec2 px, glm::vec2 delta);
    // Handles every queued event now (the input phase calls this).
    void Process();

    // How many pointers are down ("more than one finger").
    int pointerCount() const { return static_cast<int>(down_.size()); }
    bool IsPointerDown(int pointerId) const;
    const PointerEventData* GetPointer(int pointerId) const;
    // True when the pointer (any, for -1) is over a node that a raycaster reports.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Movement before a press turns into a drag, in design units (pixels on a
    // 750-wide screen); scaled with the screen.
    float pixelDragThreshold = 10.0f;
    float dragThresholdPixels() const;
    // Two presses on the same node within this many seconds count as a double click.
    float doubleClickTime = 0.3f;

    // ---- raycasting
    void RegisterRaycaster(BaseRaycaster* r);
    void UnregisterRaycaster(BaseRaycaster* r);
    const std::vector<BaseRaycaster*>& raycasters() const { return raycasters_; }
    // Every hit at the event's position, front first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);
    static bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

  private:
    enum class Kind { Down, Move, Up, Scroll };
    struct Queued {
        Kind kind;
        int id;
        glm::vec2 px;
        glm::vec2 delta;
    };
    void HandleDown(int id, glm::vec2 px);
    void HandleMove(int id, glm::vec2 px);
    void HandleUp(int id, glm::vec2 px);
    void HandleScroll(glm::vec2 px, glm::vec2 delta);
    Node* RaycastFront(PointerEventData& d);
    void HandleEnterExit(PointerEventData& d, Node* newEnter);
    void ProcessDrag(PointerEventData& d);
    PointerEventData& Data(int id);

    std::deque<Queued> queue_;
    std::map<int, PointerEventData> pointers_;
    std::vector<int> down_;
    std::vector<BaseRaycaster*> raycasters_;
    std::vector<RaycastResult> scratch_;
    int systemId_ = 0;
    bool processing_ = false;
};

}  // namespace eng
