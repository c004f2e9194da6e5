#pragma once
// What the scene views and the camera ask of a character's movement
// component (the walking and action cycle lives with the presentation code,
// which the world does not include). The asset puts one on every scene's
// "Character"; the views find it by this type.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class ICowMove : public eng::Component {
  public:
    // Ends any walk and starts one of the character's action clips.
    virtual void StopMove() = 0;
    // Where a camera that follows the character stands, from the character.
    virtual glm::vec3 CameraOffset() const = 0;
};
