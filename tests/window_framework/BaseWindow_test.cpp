/*
 * Plays window transitions in small time steps and checks the state between the steps: scale,
 * alpha, position, the hook log and whether the node is still active. The first group writes
 * assets with different animation types and opens them through the window manager. The second
 * group runs the notice window through its countdown, its close button and its close animation.
 * Step lengths are picked to land just before or just after a deadline, so changing a duration
 * means changing the steps too.
 */
#include "engine/time/Time.h"
#include "support/WindowFixture.h"
#include "window_framework/KestovMsgTipWindow.h"

namespace {

PROBE_WINDOW(TestZoom);
PROBE_WINDOW(TestSlide);
PROBE_WINDOW(TestCustom);

class WindowAnimTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Register<TestZoom>();
        Register<TestSlide>();
        Register<TestCustom>();
        // The one animTime serves both directions: the zoom test also needs more than 0.3 s after
        // CloseWindow before the node is hidden.
        WriteWindow(
            "TestZoom",
            R"("openAnimType": "ScaleAndAlpha", "closeAnimType": "ScaleAndAlpha", "animTime": 0.3)");
        WriteWindow("TestSlide",
                    R"("openAnimType": "Position", "closeAnimType": "Position", "animTime": 0.5,
                       "defaultPos": [0, -1400, 0], "openPos": [0, 0, 0])");
        WriteWindow("TestCustom", R"("openAnimType": "Custom", "closeAnimType": "Custom")");
    }
};

TEST_F(WindowAnimTest, ScaleAndAlphaGrowTogetherOnUnscaledTimeAndOpenCompletesAtTheEnd) {
    eng::Time::SetTimeScale(0.0f);  // the game is paused; window animations still play
    mgr().OpenWindow<TestZoom>();
    TestZoom* w = TestZoom::Instance();
    eng::Node* n = w->node();
    EXPECT_EQ(n->localScale(), glm::vec3(0.0f));
    EXPECT_EQ(w->canvasGroup->alpha(), 0.0f);
    // Half of the 0.3 s has passed. The bounds are loose, 0.1 to 1, so the test does not fix the
    // exact easing curve.
    Step(0.15);
    EXPECT_GT(n->localScale().x, 0.1f);
    EXPECT_LT(n->localScale().x, 1.0f);
    // Alpha and scale must follow the same eased progress, so they are compared with each other
    // and not with a number.
    EXPECT_NEAR(w->canvasGroup->alpha(), n->localScale().x, 1e-5f);
    EXPECT_EQ(w->opened, 0);
    // 0.15 + 0.2 = 0.35 s, just past the 0.3 s end, so the completion has run exactly once.
    Step(0.2);
    EXPECT_EQ(w->opened, 1);
    EXPECT_FLOAT_EQ(n->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha(), 1.0f);
    // The tween handle is empty after completion, so a later close finds no running tween.
    EXPECT_FALSE(w->tweener);

    mgr().CloseWindow<TestZoom>();
    EXPECT_TRUE(n->activeSelf());  // still shrinking
    Step(0.35);
    EXPECT_FALSE(n->activeSelf());
    EXPECT_EQ(HookLog().back(), "TestZoom:OnClose");
}

TEST_F(WindowAnimTest, InterruptedTransitionsNeverRunTheKilledCompletion) {
    mgr().OpenWindow<TestZoom>();
    TestZoom* w = TestZoom::Instance();
    Step(0.1);
    mgr().CloseWindow<TestZoom>();  // the open tween is killed: no OnOpen for this opening
    Step(0.1);
    mgr().OpenWindow<TestZoom>();  // the close tween is killed: no OnClose, the window stays up
    // Both earlier steps of 0.1 s stop short of 0.3 s, so neither transition finished. This step
    // is long enough for the second opening alone, which gives opened == 1. A completion of the
    // killed close would have logged OnClose and hidden the node.
    Step(0.5);
    EXPECT_EQ(w->opened, 1);
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "TestZoom:OnClose"), 0);
    EXPECT_TRUE(w->node()->activeSelf());
    EXPECT_TRUE(w->hasOpen);
}

TEST_F(WindowAnimTest, PositionSlidesBetweenTheStoredPlaces) {
    mgr().OpenWindow<TestSlide>();
    eng::Node* n = TestSlide::Instance()->node();
    // The node stands at defaultPos as soon as OpenWindow returns, before any step, so no frame
    // shows it at its final place.
    EXPECT_EQ(n->localPosition(), glm::vec3(0, -1400, 0));
    Step(0.55);
    EXPECT_NEAR(n->localPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(TestSlide::Instance()->opened, 1);
    mgr().CloseWindow<TestSlide>();
    Step(0.55);
    EXPECT_NEAR(n->localPosition().y, -1400.0f, 1e-3f);
    EXPECT_FALSE(n->activeSelf());
}

TEST_F(WindowAnimTest, CustomIsNotImplementedButStillOpensAndCloses) {
    mgr().OpenWindow<TestCustom>();
    // There is no Step here: without a tween the opening and the closing complete inside the
    // calls.
    EXPECT_EQ(TestCustom::Instance()->opened, 1);
    mgr().CloseWindow<TestCustom>();
    EXPECT_FALSE(TestCustom::Instance()->node()->activeSelf());
    // One message comes from the opening and one from the closing.
    EXPECT_EQ(log().Count("未实现"), 2);
}

class NoticeTest : public WindowTest {
  protected:
    KestovMsgTipWindow* Notice() { return KestovMsgTipWindow::Instance(); }
    // Instance() is tested first because it may be null when the window could not be created.
    bool Open() { return Notice() && Notice()->hasOpen; }
};

TEST_F(NoticeTest, ClosesItselfAfterOneAndAHalfSecondsPlusTheCloseAnimation) {
    KestovMsgTipWindow::ShowNoAdTip();
    ASSERT_TRUE(Open());
    EXPECT_EQ(Notice()->txtTitle->text(), "No Ad Ready!");
    EXPECT_EQ(Notice()->node()->parent()->name(), "TipsPanel");
    // 1.45 s is short of the 1.5 s countdown; the 0.1 s that follow bring it to 1.55 s.
    Step(1.45);
    EXPECT_FALSE(Notice()->closePending());
    EXPECT_EQ(Notice()->m_anim->GetCurrentStateName(), "Show");
    Step(0.1);
    EXPECT_TRUE(Notice()->closePending());
    // The flag is raised in one frame and the animator enters Close in the next, so the state can
    // only be checked after one more frame.
    Frame();
    EXPECT_EQ(Notice()->m_anim->GetCurrentStateName(), "Close");
    // The window stays open while Close plays: still open after 0.4 s, hidden after 0.5 s.
    Step(0.4);
    EXPECT_TRUE(Open());
    Step(0.1);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Notice()->node()->activeSelf());

    // Shown again: the animation starts over from its first state.
    KestovMsgTipWindow::ShowTip("Hello {0}", {std::string("cow")});
    EXPECT_EQ(Notice()->txtTitle->text(), "Hello cow");
    EXPECT_EQ(Notice()->m_anim->GetCurrentStateName(), "Show");
}

TEST_F(NoticeTest, TheCloseButtonStartsTheCloseOnTheNextFrameAndOnlyOnce) {
    KestovMsgTipWindow::ShowNoAdTip();
    Step(0.2);
    ASSERT_TRUE(input.TapNode("UIRoot2D/TipsPanel/Win_KestovMsgTipWindow/Root/btnClose"));
    // The tap alone does not raise the flag; the next frame does.
    EXPECT_FALSE(Notice()->closePending());
    Frame();
    EXPECT_TRUE(Notice()->closePending());
    Step(0.25);
    input.TapNode("UIRoot2D/TipsPanel/Win_KestovMsgTipWindow/Root/btnClose");  // ignored
    Frame();
    // Measured from the first tap, about 0.45 s have passed here and 0.55 s after the last step.
    // Had the second tap restarted the close, only about 0.3 s of it would have played by then and
    // the window would still be open.
    Step(0.2);
    EXPECT_TRUE(Open());
    Step(0.1);
    EXPECT_FALSE(Open());
}

TEST_F(NoticeTest, ShowingWhileOpenOnlyChangesTheText) {
    KestovMsgTipWindow::ShowNoAdTip();
    Step(1.0);
    KestovMsgTipWindow::ShowTip("Second", {});
    EXPECT_EQ(Notice()->txtTitle->text(), "Second");
    // 1.0 + 0.55 = 1.55 s since the first showing. A countdown restarted by ShowTip would stand at
    // 0.55 s and the flag would still be down.
    Step(0.55);
    EXPECT_TRUE(Notice()->closePending());  // the countdown went on
}

TEST_F(NoticeTest, MissingPartsOfTheAssetDoNotStopTheNotice) {
    // The notice without its close button and animation controller.
    std::ofstream(contentDir() + "/ui/Win_KestovMsgTipWindow.json") << R"({
      "name": "KestovMsgTipWindow", "layer": 5, "rect": {"stretch": true},
      "components": [{"type": "KestovMsgTipWindow"}, {"type": "WindowInfo", "windowType": "Tips"}],
      "children": [{"name": "Root", "rect": {"stretch": true}}]})";
    KestovMsgTipWindow::ShowNoAdTip();
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Notice()->btnClose);
    // Covers the 1.5 s countdown and the half second of closing, so the window has to close with
    // no animator to drive it.
    Step(2.05);
    EXPECT_FALSE(Open());
}

TEST_F(NoticeTest, WithoutItsAssetTheNoticeIsReportedMissing) {
    std::filesystem::remove(contentDir() + "/ui/Win_KestovMsgTipWindow.json");
    KestovMsgTipWindow::ShowNoAdTip();
    KestovMsgTipWindow::ShowNoAdTip();
    // The failed load is reported for the first call only, while both calls report the null
    // window.
    EXPECT_EQ(log().Count("无法获得窗口KestovMsgTipWindow资源！"), 1);
    EXPECT_EQ(log().Count("open window fail window is null KestovMsgTipWindow"), 2);
}

}  // namespace
