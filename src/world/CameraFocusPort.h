#pragma once
// What the world asks of its camera. The camera registers itself as an
// engine service for both; without one the home view reveals at once and a
// level loads without placing a camera.

#include <functional>
#include <glm/glm.hpp>

// The world camera's node in the environment asset (Prefab/Other/Env).
inline constexpr const char* kMainCameraName = "Main Camera";

// The camera's short flight to a point of the world, as the home view asks
// for it when a piece of furniture appears.
class ICameraFocus {
  public:
    virtual ~ICameraFocus() = default;
    // `arrived` runs once the camera is there.
    virtual void CameraFocusOn(const glm::vec3& pos, std::function<void()> arrived) = 0;
};

// The camera's first position over a freshly loaded world, asked for by the
// level loader once the world and its views are up.
class ICameraPlacement {
  public:
    virtual ~ICameraPlacement() = default;
    virtual void InitCamera() = 0;
};
