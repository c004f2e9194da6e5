/*
 * Checks what the main screen shows against the state of the world: timer rows for running boosts,
 * income pop-ups, the double income button and the left panel. Tests post messages or press
 * buttons, let time run with Step and then read the widgets. The longest path goes from the income
 * button through the offer and its advert to a running double income, a timer row and, once that
 * ends, the button again. SetUp boots with adverts available, and the test that wants none shuts
 * down and boots anew.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "ads_analytics/AdManager.h"
#include "ads_analytics/AdsConfig.h"
#include "ads_analytics/TestAdNetwork.h"
#include "core/ToolMgr.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/Layout.h"
#include "game_windows/FlyRewardWindow.h"
#include "game_windows/UnlockWindow.h"
#include "support/HudFixture.h"
#include "window_framework/WindowMgr.h"

namespace {

class Hud : public HudGame {
  protected:
    static constexpr const char* kOfferIncomeButton =
        "UIRoot2D/NormalPanel/Win_FlyRewardWindow/Root/BG/BG/Double/btnBoost";
    void SetUp() override {
        HudGame::SetUp();
        BootWith(AdNetworkMode::Always);
    }
    // Adverts load at once and take three seconds.
    void BootWith(AdNetworkMode mode) {
        // The config is put into the engine, so the engine has to exist first, and it goes in
        // ahead of Boot so that the game starts with it.
        MakeEngine();
        AdsConfig ads;
        ads.mode = mode;
        ads.loadSeconds = 0.0f;
        ads.rewardedSeconds = 3.0f;
        engine().Emplace<AdsConfig>(ads);
        Boot();
    }
    TimePanelProxy& Timers() { return *Main().topPanelProxy->timePanelProxy; }
    TimeProgressView& Row(FlyRewardType type) { return *Timers().GetTimerView(type, 0); }
    bool RowShown(FlyRewardType type) { return Row(type).ItemGO->activeInHierarchy(); }
    float PanelHeight() { return Timers().rectTr->sizeDelta().y; }
    float RowHeight() {
        const auto* grid = Timers().gridLayout.Get();
        // A row counts its spacing too, the last one included, so two rows make the panel 2 *
        // (cell + spacing) high.
        return grid->cellSize.y + grid->spacing.y;
    }
    // The seconds a row shows ("mm:ss").
    float Shown(FlyRewardType type) {
        int m = 0, s = 0;
        // "02:05" gives 125. A failed check does not stop the helper, so an unreadable text still
        // returns a number built from the zeros.
        EXPECT_EQ(std::sscanf(Row(type).txtTime->text().c_str(), "%d:%d", &m, &s), 2);
        return float(m * 60 + s);
    }
    std::vector<eng::Node*> PopUps() { return Pooled(Main().flyMoneyRoot.Get(), "Money", true); }
    bool IncomeButtonShown() { return Main().btnDoubleIncome->node()->activeInHierarchy(); }
    eng::InputDriver input{[this] { Frames(1); }};
};

TEST_F(Hud, BoostRowsShowCountDownAndHideWhenTheirBoostEnds) {
    EXPECT_FALSE(RowShown(FlyRewardType::DoubleIncome));
    EXPECT_FALSE(RowShown(FlyRewardType::Boost));
    EXPECT_FLOAT_EQ(PanelHeight(), 0.0f);

    // As the offer dialog starts them after a watched advert.
    Post(SendType::OpenDoubleIncome, {true});
    // Gives double income a head start of 60 s, so the two rows show different times and end one
    // after the other.
    Step(60.0, 0.1);
    Post(SendType::OpenBoost, {true});
    EXPECT_TRUE(RowShown(FlyRewardType::DoubleIncome));
    EXPECT_TRUE(RowShown(FlyRewardType::Boost));
    EXPECT_FLOAT_EQ(PanelHeight(), 2 * RowHeight());

    // The rows count down in whole seconds, refreshed once a second.
    for (int i = 0; i < 3; ++i) {
        Step(20.0, 0.1);
        SCOPED_TRACE(i);
        // The label holds whole seconds and may be almost a second old, hence the tolerance of
        // 1.5.
        EXPECT_NEAR(Shown(FlyRewardType::DoubleIncome), WorldMgr::Instance().GetDoubleIncomeTime(),
                    1.5f);
        EXPECT_NEAR(Shown(FlyRewardType::Boost), WorldMgr::Instance().GetBoostTime(), 1.5f);
    }
    EXPECT_LT(Shown(FlyRewardType::DoubleIncome), Shown(FlyRewardType::Boost));

    // Double income ran 180 s first: its row goes, the panel shrinks to one row.
    Step(60.5, 0.1);
    EXPECT_FALSE(WorldMgr::Instance().DoubleIncomeOpen());
    EXPECT_FALSE(RowShown(FlyRewardType::DoubleIncome));
    EXPECT_TRUE(RowShown(FlyRewardType::Boost));
    EXPECT_FLOAT_EQ(PanelHeight(), RowHeight());
    // The boost is now 60 + 60.5 + 60.5 = 181 s old, and with its row the panel loses its last
    // height.
    Step(60.5, 0.1);
    EXPECT_FALSE(RowShown(FlyRewardType::Boost));
    EXPECT_FLOAT_EQ(PanelHeight(), 0.0f);
}

TEST_F(Hud, PopUpsRiseEveryThreeSecondsWhileTheGymEarns) {
    // Nothing earned: no pop-up, and the wait does not build up.
    Step(10.0);
    EXPECT_TRUE(PopUps().empty());
    EXPECT_FLOAT_EQ(Main().showFlyTimer.elapsed().count(), 0.0f);

    BuyFirstTask();
    // As the timer stood at zero without income, the first pop-up needs the full three seconds
    // from here: none at 2.9 s, one at 3.1 s.
    Step(2.9);
    EXPECT_TRUE(PopUps().empty());
    Step(0.2);
    auto first = PopUps();
    ASSERT_EQ(first.size(), 1u);
    const std::string income = ToolMgr::Instance().ACNum(WorldMgr::Instance().PerSecondIncome());
    EXPECT_EQ(first[0]->Find("money/Text")->GetComponent<eng::Text>()->text(), "+" + income);
    const glm::vec3 p = first[0]->localPosition();
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LT(p.x, 200.0f);
    EXPECT_GE(p.y, 150.0f);
    EXPECT_LT(p.y, 200.0f);
    Step(3.0);
    EXPECT_EQ(PopUps().size(), 2u);
    // Each lives seven seconds, then goes back to the pool.
    Step(4.0);
    // Pop-ups came at about 3, 6 and 9 s. At 10.1 s the first has had its seven seconds, which
    // leaves two.
    EXPECT_EQ(PopUps().size(), 2u);
    EXPECT_FALSE(first[0]->activeSelf());
    EXPECT_EQ(first[0]->parent(), ObjectPool::Instance().PoolTrans());

    // While double income runs the label says so.
    Post(SendType::OpenDoubleIncome, {true});
    Step(3.0);
    eng::Node* last = Main().flyMoneyGO.Get();
    ASSERT_NE(last, nullptr);
    // The figure is the income read before doubling; the suffix alone tells of the double.
    EXPECT_EQ(last->Find("money/Text")->GetComponent<eng::Text>()->text(),
              "+" + income + " <color=#FF5D15>x2</color>");
}

TEST_F(Hud, NoPopUpsWhileTheUnlockOfferIsOpen) {
    BuyFirstTask();
    WindowMgr::Instance().OpenWindow<UnlockWindow>();
    ASSERT_TRUE(UnlockWindow::Instance()->IsOpen());
    // Long enough for two pop-ups if the open window did not hold them back.
    Step(6.5);
    EXPECT_TRUE(PopUps().empty());
    WindowMgr::Instance().CloseWindow<UnlockWindow>();
    Step(3.1);
    // Exactly one: the time spent behind the window is not made up for in a burst.
    EXPECT_EQ(PopUps().size(), 1u);
}

TEST_F(Hud, TheIncomeButtonOffersAnAdvertForDoubleIncome) {
    Step(0.5);  // the rewarded advert has loaded
    ASSERT_TRUE(AdManager::Instance().IsRewardADReady());
    ASSERT_TRUE(input.TapNode(kIncomeButton));
    EXPECT_FALSE(IncomeButtonShown());
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("FlyRewardWindow"));
    EXPECT_EQ(FlyRewardWindow::Instance()->curRewardType, FlyRewardType::DoubleIncome);
    Step(0.4);  // the dialog has popped in
    ASSERT_TRUE(input.TapNode(kOfferIncomeButton));
    ASSERT_NE(AdManager::Instance().testNetwork()->Showing(), TestAdNetwork::Format::None);
    Step(3.2);  // watched to the end and closed; the reward follows a moment later
    ASSERT_TRUE(AdManager::Instance().testNetwork()->Close());
    Step(0.3);
    EXPECT_TRUE(WorldMgr::Instance().DoubleIncomeOpen());
    EXPECT_TRUE(RowShown(FlyRewardType::DoubleIncome));
    // Sixty seconds on the button stays away: double income is still running.
    Step(60.0, 0.1);
    EXPECT_FALSE(IncomeButtonShown());
    // It comes back when double income ends.
    Step(120.0, 0.1);
    // At least 180 s have passed since the reward, the whole run of double income.
    EXPECT_FALSE(WorldMgr::Instance().DoubleIncomeOpen());
    EXPECT_TRUE(IncomeButtonShown());
}

TEST_F(Hud, ADeclinedOrMissingAdvertBringsTheButtonBackAfterAMinute) {
    Shutdown();
    BootWith(AdNetworkMode::Never);
    Step(0.5);
    ASSERT_FALSE(AdManager::Instance().IsRewardADReady());
    Main().btnDoubleIncome->Press();
    EXPECT_FALSE(IncomeButtonShown());
    // Press acts on the button directly, so there is no wait for the dialog to pop in as there is
    // before a tap.
    FlyRewardWindow::Instance()->btnIncome->Press();
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("KestovMsgTipWindow"));  // "No Ad Ready!"
    FlyRewardWindow::Instance()->btnClose->Press();
    // The minute counts from the press on the income button, as no time was stepped since: 59.5 s
    // is too early, 60.1 s is enough.
    Step(59.5, 0.1);
    EXPECT_FALSE(IncomeButtonShown());
    Step(0.6);
    EXPECT_TRUE(IncomeButtonShown());
}

TEST_F(Hud, TheLeftPanelFollowsShowButton) {
    eng::Node* panel = Main().topPanelProxy->ItemGO.Get();
    // The argument is the wanted state itself: false hides the panel, true brings it back.
    Post(SendType::ShowButton, {false});
    EXPECT_FALSE(panel->activeSelf());
    Post(SendType::ShowButton, {true});
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
