/*
 * Follows the loading screen through start-up, a scene load and a run of odd progress values. Game
 * state changes open and close the window, while LoadingProgress messages fill its bar, which
 * moves forward only. Being closed for WindowMgr does not mean being gone: the node stays active
 * until its CanvasGroup has faded out.
 */
#include "game_windows/LoadingWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/GameStateMgr.h"
#include "core/LoadSceneMgr.h"
#include "core/Send.h"
#include "engine/ui/Canvas.h"
#include "support/GameFixture.h"
#include "window_framework/WindowMgr.h"

namespace {

using Loading = GameFixture;

// Keeps the sent values in order, so the last one is what the bar should show.
struct Progress {
    std::vector<float> sent;
    void On(ObjArray& a) { sent.push_back(Arg<float>(a, 0)); }
};

TEST_F(Loading, StartUpShowsTheLoadingScreenFullAMomentThenFadesItOut) {
    Boot();
    LoadingWindow* w = LoadingWindow::Instance();
    ASSERT_NE(w, nullptr);
    // Opened on entering the loading state, closed on entering the main one.
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    EXPECT_FLOAT_EQ(w->Progress(), 1.0f);
    auto alpha = [w] { return w->node()->GetComponent<eng::CanvasGroup>()->alpha(); };
    // A slow device's long first frame does not skip it: it is still there, whole.
    Frames(1, 3.0);
    EXPECT_TRUE(w->node()->activeSelf());
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    // Lands inside the fade, where alpha is strictly between 0 and 1; one more whole FADE_TIME is
    // then enough to end it. The three-second frame before must not have used up the hold.
    Step(LoadingWindow::HOLD_TIME + LoadingWindow::FADE_TIME / 2 - 0.2);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    Step(LoadingWindow::FADE_TIME);
    EXPECT_FALSE(w->node()->activeSelf());
}

TEST_F(Loading, TheBarFollowsASceneLoadAcrossFrames) {
    Boot();
    Step(0.6);
    engine().scenes().RegisterScene("Other", [](eng::Scene& s) { s.CreateRoot("other"); });
    Progress progress;
    MsgConnections msgs;
    msgs.Add<&Progress::On>(SendType::LoadingProgress, &progress);
    LoadSceneMgr::Instance().LoadScene("Other", GameState::Main, false);
    LoadingWindow* w = LoadingWindow::Instance();
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MainWindow"));
    // The limit of 20 frames turns a load that never ends into a failed state check below instead
    // of a hang.
    for (int i = 0; i < 20 && GameStateMgr::Instance().curState == GameState::Loading; ++i) {
        if (!progress.sent.empty()) {
            EXPECT_FLOAT_EQ(w->Progress(), progress.sent.back());
        }
        Frames(1);
    }
    ASSERT_FALSE(progress.sent.empty());
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    EXPECT_FLOAT_EQ(w->Progress(), 1.0f);
    // The main game's windows open again over the new scene.
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("TopDataWindow"));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("MainWindow"));
}

TEST_F(Loading, TheBarNeverGoesBackAndIgnoresNonsense) {
    Boot();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    LoadingWindow* w = LoadingWindow::Instance();
    EXPECT_FLOAT_EQ(w->Progress(), 0.0f);  // a new load starts empty
    // In turn: 0.5 is taken, 0.3 would go back and is ignored, NaN is ignored, and 7 is cut to 1.
    for (float p : {0.5f, 0.3f, std::nanf(""), 7.0f}) {
        Send::SendMsg(SendType::LoadingProgress, ObjArray{p});
        SCOPED_TRACE(p);
        EXPECT_FLOAT_EQ(w->Progress(), p == 7.0f ? 1.0f : 0.5f);
    }
}

}  // namespace
