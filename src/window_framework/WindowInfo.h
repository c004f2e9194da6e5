#pragma once
// A window's stored presentation settings, on the root of its UI asset.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "window_framework/WindowType.h"

class WindowInfo : public eng::Component {
    ENG_COMPONENT(WindowInfo)

    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;
    bool closeOnEmpty = false;
    bool mask = false;
    glm::vec3 defaultPos{0.0f};
    glm::vec3 openPos{0.0f};
    int group = 0;
};
