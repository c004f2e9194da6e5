/*
 * Checks that the nodes below the component's own are put back to their recorded pose every 60
 * seconds.
 */
#include "presentation/ResetBoneProxy.h"

#include <gtest/gtest.h>

#include "support/TweenFixture.h"

namespace {

using Bones = EngineFixture;

TEST_F(Bones, ComeBackToTheirPoseOnceAMinute) {
    eng::Node* root = scene().CreateRoot("Figure");
    eng::Node* arm = root->AddChild("Arm");
    eng::Node* hand = arm->AddChild("Hand");
    arm->SetLocalPosition({1, 2, 0});
    hand->SetLocalEulerAngles({0, 0, 30});
    // Added once the figure is posed, since this is the pose it records; the changes below come
    // after.
    root->AddComponent<ResetBoneProxy>();
    arm->SetLocalPosition({5, 5, 5});
    hand->SetLocalEulerAngles({0, 0, 80});
    Run(59.5, 0.1);
    EXPECT_EQ(arm->localPosition(), glm::vec3(5, 5, 5));
    // Brings the total to 60.1 s, just past the reset that 59.5 s had not reached.
    Run(0.6, 0.1);
    EXPECT_EQ(arm->localPosition(), glm::vec3(1, 2, 0));
    EXPECT_NEAR(hand->localEulerAngles().z, 30.0f, 1e-3f);
    // The root itself is not a bone.
    root->SetLocalPosition({9, 0, 0});
    Run(61, 0.5);
    EXPECT_EQ(root->localPosition(), glm::vec3(9, 0, 0));
}

}  // namespace
