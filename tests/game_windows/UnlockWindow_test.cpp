/*
 * Turns the world to a locked scene and back, checking that the unlock window opens for that very
 * scene and then closes.
 */
#include "game_windows/UnlockWindow.h"

#include <gtest/gtest.h>

#include "economy/CurrencyMgr.h"
#include "support/GameFixture.h"
#include "world/WorldMgr.h"

namespace {

using UnlockPrompt = GameFixture;

// Turning to a locked scene offers it; turning away closes the offer.
TEST_F(UnlockPrompt, TurningToALockedSceneOpensTheUnlockWindow) {
    Boot();
    WorldInfo& world = *WorldMgr::Instance().CurWorldInfo();
    const int rank = static_cast<int>(UpgradeType::Rank);
    // A precondition: if Rank were already unlocked, there would be no offer to test, so the test
    // stops here.
    ASSERT_FALSE(world.GetSceneInfo(rank)->IsUnlock());
    world.SetCurInSceneIndex(rank);
    Frames(2);
    ASSERT_NE(UnlockWindow::Instance(), nullptr);
    EXPECT_TRUE(UnlockWindow::Instance()->IsOpen());
    EXPECT_EQ(UnlockWindow::Instance()->sceneInfo, world.GetSceneInfo(rank));
    world.SetCurInSceneIndex(static_cast<int>(UpgradeType::Home));
    Frames(30);
    EXPECT_FALSE(UnlockWindow::Instance()->IsOpen());
}

}  // namespace
