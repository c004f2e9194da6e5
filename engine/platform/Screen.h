#pragma once
// Display settings the game asks for; the windowed platform applies them.

namespace eng {

struct Screen {
    static constexpr int kNeverSleep = -1;
    static inline int sleepTimeout = 0;  // kNeverSleep keeps the screen awake
    // Drawable size in pixels; the app keeps it current (headless: the --size).
    static inline int width = 450;
    static inline int height = 800;
};

struct QualitySettings {
    static inline int vSyncCount = 0;  // 1: present on every display refresh
};

}  // namespace eng
