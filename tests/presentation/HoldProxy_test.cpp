/*
 * Checks that a tool kept under Tools follows the hand's position on every frame while the clip
 * moves it.
 */
#include "presentation/HoldProxy.h"

#include <gtest/gtest.h>

#include "support/SceneCharacters.h"
#include "world/RankSceneInfo.h"

namespace {

class Held : public SceneCharacters {};

// The rank stage's tools live with the character and ride on the hoof.
TEST_F(Held, ARankToolStaysInTheHoofThroughItsClip) {
    Boot();
    Show(UpgradeType::Rank);
    auto& rank = dynamic_cast<RankSceneInfo&>(*world().GetSceneInfo(UpgradeType::Rank));
    rank.SetActionName("Dumbbell");
    eng::Node* cow = character(UpgradeType::Rank);
    eng::Node* weight = cow->Find("Tools/Dumbbell");
    eng::Node* hoof = cow->Find("Cow/Model/Body/ArmR/ForeArmR/HandR");
    ASSERT_TRUE(weight->activeSelf());
    // Start beyond any real height, so the first frame sets both.
    float lowest = 1e9f, highest = -1e9f;
    for (int f = 0; f < 90; ++f) {
        Frames(1);
        // The tool is not a child of the hand, so its position has to be brought along each frame;
        // a one-time placement would drift off as the arm moves.
        EXPECT_LT(glm::length(weight->position() - hoof->position()), 1e-4f);
        lowest = std::min(lowest, weight->position().y);
        highest = std::max(highest, weight->position().y);
    }
    // The curl lifts it.
    EXPECT_GT(highest - lowest, 0.3f);
}

}  // namespace
