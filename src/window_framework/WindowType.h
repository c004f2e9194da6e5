#pragma once
// Window settings enums.

enum class WindowType : int { Normal = 0, Modal = 1, Tips = 2, System = 3 };

// Used for both the open and the close animation.
enum class OpenAnimType : int {
    None = 0,
    Position = 1,
    Scale = 2,
    Alpha = 3,
    ScaleAndAlpha = 4,
    Custom = 5
};

enum class UIMaskState : int { None = 0, Use = 1 };
