#pragma once
// The camera's short flight to a point of the world, as the home view asks
// for it when a piece of furniture appears. The camera registers itself as
// an engine service; without one the home view reveals at once.

#include <functional>
#include <glm/glm.hpp>

class ICameraFocus {
  public:
    virtual ~ICameraFocus() = default;
    // `arrived` runs once the camera is there.
    virtual void CameraFocusOn(const glm::vec3& pos, std::function<void()> arrived) = 0;
};
