/*
 * Tests points in each plane's own space, so turned or scaled squares need no extra maths.
 */
#include "engine/render/ContactShadow.h"

#include <cmath>

namespace eng {

ShadowGround MakeShadowGround(const glm::mat4& planeWorld) {
    return {glm::inverse(planeWorld), planeWorld[3].y};
}

std::optional<float> GroundBelow(const glm::vec3& point, const std::vector<ShadowGround>& grounds) {
    std::optional<float> best;
    for (const ShadowGround& g : grounds) {
        if (g.y > point.y || (best && g.y <= *best)) continue;
        const glm::vec3 local(g.worldToLocal * glm::vec4(point, 1.0f));
        // At scale 2, world x = 8 becomes local 4 and is inside.
        if (std::abs(local.x) <= 5.0f && std::abs(local.z) <= 5.0f) best = g.y;
    }
    return best;
}

}  // namespace eng
