/*
 * Drives the game through the Battle, GameOver and Main states on a booted fixture and checks
 * which windows each one leaves open. State changes come from GameStateMgr or from taps on node
 * paths, and the outcome is read back from WindowMgr by window name. Taps and the Battle and
 * GameOver switches are followed by simulated time before the checks, while the second switch to
 * Main is checked at once.
 */
#include "game_windows/StateWindows.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameStateMgr.h"
#include "support/GameFixture.h"
#include "window_framework/WindowMgr.h"
#include "world/BattleMgr.h"

namespace {

class States : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        Step(0.6);
    }
    static bool Open(const char* w) { return WindowMgr::Instance().IsOpen(w); }
    void Tap(const std::string& path) {
        // A failed ASSERT returns from this helper only, skipping the step; the calling test
        // carries on.
        ASSERT_TRUE(input().TapNode(path)) << path;
        Step(0.3);
    }
};

TEST_F(States, BattleAndGameOverShowTheirScreensAndLeadBackToTheGym) {
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    Step(0.3);
    EXPECT_TRUE(Open("BattleWindow"));
    EXPECT_FALSE(Open("MainWindow"));
    EXPECT_FALSE(Open("TopDataWindow"));
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);

    Tap("UIRoot2D/NormalPanel/Win_BattleWindow/Root/Top/btnPause");
    ASSERT_TRUE(Open("PauseWindow"));
    Tap("UIRoot2D/ModalPanel/Win_PauseWindow/Root/BG/btnSetting");
    EXPECT_TRUE(Open("SettingWindow"));
    WindowMgr::Instance().CloseWindow("SettingWindow");
    Tap("UIRoot2D/ModalPanel/Win_PauseWindow/Root/BG/btnResume");
    EXPECT_FALSE(Open("PauseWindow"));
    EXPECT_TRUE(Open("BattleWindow"));

    GameStateMgr::Instance().SwitchState(GameState::GameOver);
    Step(0.3);
    EXPECT_FALSE(Open("BattleWindow"));
    ASSERT_TRUE(Open("GameOverWindow"));
    Tap("UIRoot2D/ModalPanel/Win_GameOverWindow/Root/BG/btnBack");
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_FALSE(Open("GameOverWindow"));
    for (const char* w : {"UpgradeWindow", "TopDataWindow", "MainWindow"})
        EXPECT_TRUE(Open(w)) << w;
}

TEST_F(States, EnteringMainOpensTheUpgradeWindowTheTopBarAndTheHudInThatOrder) {
    // A second switch to Main closes the state windows and opens them again.
    GameStateMgr::Instance().SwitchState(GameState::Main);
    const auto& open = WindowMgr::Instance().openList;
    // Keeps end() - 3 inside the list. Comparing just the tail leaves room for other windows
    // opened earlier.
    ASSERT_GE(open.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(open.end() - 3, open.end()),
              (std::vector<std::string>{"UpgradeWindow", "TopDataWindow", "MainWindow"}));
}

}  // namespace
