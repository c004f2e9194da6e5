#include "engine/time/PeriodicTimer.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {
std::vector<TimerWatch*>& Watched() {
    static std::vector<TimerWatch*> all;
    return all;
}
}  // namespace

TimerWatch::TimerWatch() {
    Watched().push_back(this);
}

TimerWatch::TimerWatch(const TimerWatch& o) : TimerWatch() {
    presentationOnly_ = o.presentationOnly_;
}

TimerWatch::~TimerWatch() {
    auto& all = Watched();
    auto it = std::find(all.begin(), all.end(), this);
    if (it != all.end()) {
        *it = all.back();
        all.pop_back();
    }
}

int TimerWatch::FramesBeforeDue(long frame, std::span<const float> upcoming, float timeScale,
                                const TimerWatch* skippable, bool presenting) {
    int frames = static_cast<int>(upcoming.size());
    for (const TimerWatch* w : Watched()) {
        if (w->lastTick_ != frame || w == skippable) continue;
        if (w->presentationOnly_ && !presenting) continue;
        const int due = w->DueIn(upcoming.first(static_cast<size_t>(frames)), timeScale);
        if (due > 0) frames = due;
    }
    return frames;
}

}  // namespace eng
