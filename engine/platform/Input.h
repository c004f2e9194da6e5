#pragma once
// Pointer input as the platform delivers it, waiting for the event system.
// The desktop window (and scripts, and tests) push; the event system drains
// once per frame in the Input phase. Positions are screen pixels of the
// drawable, origin top-left, y down (as the event system counts).

#include <glm/vec2.hpp>
#include <vector>

namespace eng {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;  // the mouse is -1; fingers count up from 0
    glm::vec2 position{0.0f};
};

class InputQueue {
  public:
    static constexpr int kMouseId = -1;

    void Push(const PointerEvent& e);
    void PushWheel(float dy) { wheel_ += dy; }
    // Everything since the last drain, in arrival order.
    std::vector<PointerEvent> Drain();
    float TakeWheel();
    // Pointers currently held down (multi-touch count), as far as the queue has seen.
    int pointersDown() const { return static_cast<int>(down_.size()); }
    bool IsDown(int id) const;
    // Where the pointer was last seen (the mouse wheel scrolls what is under it).
    glm::vec2 lastPosition() const { return last_; }
    void Hover(glm::vec2 p) { last_ = p; }

  private:
    std::vector<PointerEvent> events_;
    std::vector<int> down_;
    float wheel_ = 0.0f;
    glm::vec2 last_{0.0f};
};

}  // namespace eng
