/*
 * Holds pointer events until they are drained, while the list of held pointers and the last
 * position outlive each drain.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace eng {

void InputQueue::Push(const PointerEvent& e) {
    events_.push_back(e);
    last_ = e.position;
    auto it = std::find(down_.begin(), down_.end(), e.id);
    if (e.phase == PointerPhase::Down) {
        // A repeated Down lists its id once, so a single Up or Cancel releases it.
        if (it == down_.end()) down_.push_back(e.id);
    } else if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) {
        if (it != down_.end()) down_.erase(it);
    }
}

std::vector<PointerEvent> InputQueue::Drain() {
    std::vector<PointerEvent> out;
    out.swap(events_);
    return out;
}

float InputQueue::TakeWheel() {
    float w = wheel_;
    wheel_ = 0.0f;
    return w;
}

bool InputQueue::IsDown(int id) const {
    return std::find(down_.begin(), down_.end(), id) != down_.end();
}

}  // namespace eng
