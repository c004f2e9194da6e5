#pragma once
// Where a contact shadow falls: the highest ground plane under a point. A
// plane mesh is ground for what stands over its own 10 × 10 square, so a
// stage top catches the shadows of what stands on it and nothing else.

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace eng {

struct ShadowGround {
    glm::mat4 worldToLocal;  // inverse of the plane's world matrix
    float y = 0.0f;          // the plane's world height
};

ShadowGround MakeShadowGround(const glm::mat4& planeWorld);

// The height of the highest ground at or below `point` whose square holds it.
std::optional<float> GroundBelow(const glm::vec3& point, const std::vector<ShadowGround>& grounds);

}  // namespace eng
