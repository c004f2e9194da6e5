#include "engine/render/ContactShadow.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

glm::mat4 Plane(glm::vec3 at, float scale, float yaw = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yaw), glm::vec3(0, 1, 0));
    return glm::scale(m, glm::vec3(scale, 1.0f, scale));
}

// A floor (20 × 20 at y 0) and a stage top (2 × 2 at y 1, centred at x 6,
// turned 45°): each catches only what stands over it.
TEST(ContactShadow, FallsOnTheHighestPlaneWhoseSquareIsUnderThePoint) {
    const std::vector<ShadowGround> grounds = {MakeShadowGround(Plane({0, 0, 0}, 2.0f)),
                                               MakeShadowGround(Plane({6, 1, 0}, 0.2f, 45.0f))};
    struct Case {
        glm::vec3 point;
        std::optional<float> ground;
    } cases[] = {
        {{6, 1.5f, 0}, 1.0f},           // on the stage
        {{6.9f, 1.5f, 0}, 1.0f},        // the stage's turned corner reaches x 6 + 1.41
        {{6.9f, 1.5f, 0.9f}, 0.0f},     // beside the turned stage: the floor
        {{-3, 1.5f, 2}, 0.0f},          // elsewhere above y 1: still the floor
        {{6, 0.5f, 0}, 0.0f},           // under the stage top
        {{12, 1.5f, 0}, std::nullopt},  // past the floor's edge
        {{0, -0.5f, 0}, std::nullopt},  // below every plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << ", " << c.point.z);
        EXPECT_EQ(GroundBelow(c.point, grounds), c.ground);
    }
}

}  // namespace
}  // namespace eng
