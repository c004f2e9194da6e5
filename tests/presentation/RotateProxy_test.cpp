/*
 * Checks that rotation follows elapsed time, giving the same angle at 20, 60 and 144 frames per
 * second.
 */
#include "presentation/RotateProxy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/TweenFixture.h"

namespace {

using Spin = EngineFixture;

TEST_F(Spin, ADecorationSpinsAtItsSpeedWhateverTheFrameRate) {
    for (double fps : {20.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        eng::Node* n = scene().CreateRoot("Disco");
        n->AddComponent<RotateProxy>()->speed = {0, 90, 0};
        // 90 degrees a second for 1.5 s gives 135; the 3 s further on add 270, which makes 405 and
        // reads as 45.
        Run(1.5, 1.0 / fps);
        const glm::vec3 f = n->forward();
        EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 135.0f, 0.5f);
        // Several turns keep going the same way round.
        Run(3.0, 1.0 / fps);
        const glm::vec3 g = n->forward();
        EXPECT_NEAR(glm::degrees(std::atan2(g.x, g.z)), 45.0f, 0.5f);  // 405°
        eng::Destroy(n);
        Frame(1.0 / fps);
    }
}

}  // namespace
