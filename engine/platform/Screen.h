#pragma once
// Display settings the game asks for; the windowed platform applies them.

namespace eng {

struct Screen {
    static constexpr int kNeverSleep = -1;
    static inline int sleepTimeout = 0;  // kNeverSleep keeps the screen awake
};

struct QualitySettings {
    static inline int vSyncCount = 0;  // 1: present on every display refresh
};

}  // namespace eng
