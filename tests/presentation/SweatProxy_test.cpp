/*
 * Checks that the sweat particles play while the speed multiplier is above 1, both for a cow
 * already on show and for one shown later.
 */
#include "presentation/SweatProxy.h"

#include <gtest/gtest.h>

#include "support/SceneCharacters.h"

namespace {

class Sweat : public SceneCharacters {
  protected:
    eng::ParticleSystem* Drops(eng::Node* cow) {
        return cow->Find("Cow/Model/Body/Head/Sweat")->GetComponent<eng::ParticleSystem>();
    }
};

TEST_F(Sweat, ShowsWhileTheGameRunsSpedUpAndStopsAtNormalSpeed) {
    Boot();
    eng::ParticleSystem* drops = Drops(HallCow());
    EXPECT_FALSE(drops->isPlaying());
    // Playing and stopped values are mixed so that both switches occur; 0.5 shows that slower than
    // normal counts as not sped up.
    const std::pair<float, bool> table[] = {
        {2.0f, true}, {1.0f, false}, {1.5f, true}, {3.0f, true}, {0.5f, false}};
    for (auto [mul, playing] : table) {
        SCOPED_TRACE(mul);
        WorldMgr::Instance().SetSpeedUpMul(mul);
        EXPECT_EQ(drops->isPlaying(), playing);
        // The second check catches particles that start or stop only for a moment.
        Step(0.3);
        EXPECT_EQ(drops->isPlaying(), playing);
    }
}

TEST_F(Sweat, ACowFirstShownDuringABoostSweatsAtOnce) {
    Boot();
    // Set before Home is shown, so its cow has to take up the current multiplier and not wait for
    // a change.
    WorldMgr::Instance().SetSpeedUpMul(2.0f);
    Show(UpgradeType::Home);
    Frames(1);
    EXPECT_TRUE(Drops(character(UpgradeType::Home))->isPlaying());
    WorldMgr::Instance().SetSpeedUpMul(1.0f);
    EXPECT_FALSE(Drops(character(UpgradeType::Home))->isPlaying());
}

}  // namespace
