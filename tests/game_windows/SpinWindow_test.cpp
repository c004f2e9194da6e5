#include "game_windows/SpinWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads_analytics/AdManager.h"
#include "ads_analytics/MyAdManager.h"
#include "ads_analytics/TestAdNetwork.h"
#include "core/GameOptions.h"
#include "core/Random.h"
#include "core/ToolMgr.h"
#include "data/D2TableMgr.h"
#include "data/RefSpin.h"
#include "economy/CurrencyMgr.h"
#include "economy/CurrencyType.h"
#include "economy/SpinMgr.h"
#include "engine/time/Time.h"
#include "game_windows/MainWindow.h"
#include "support/BoostFixture.h"
#include "window_framework/WindowMgr.h"
#include "world/WorldMgr.h"

namespace {

constexpr const char* kSpinButton = "UIRoot2D/NormalPanel/Win_MainWindow/Root/RightPanel/Spin";

class SpinWindowTest : public RealTimeGame {
  protected:
    void BootWithAds(const std::string& mode) {
        MakeEngine();
        engine().Emplace<GameOptions>(GameOptions{mode});
        BootAndListen();
    }
    // The wheel prices its gold at `income` a second. The game is paused so
    // that the income tick leaves the wallet alone: ads and the wheel run on
    // real time.
    static void Income(double income) {
        WorldMgr::Instance().GetCurWorldInfo()->PerSecondIncome = income;
        eng::Time::SetTimeScale(0.0f);
    }
    // Replaces the wheel's segments: "Index\tRewardType\tValue\tProbability" rows.
    static void Segments(const std::string& rows) {
        RefSpin::cacheMap.clear();
        D2TableMgr::LoadByTable(
            RefSpin::cacheMap,
            D2TableMgr::LoadTableByText(
                "spin", "spin\nIndex\tRewardType\tValue\tProbability\n" + rows, 2, 3));
        SpinMgr::Instance().Init();
    }
    static bool Open() { return WindowMgr::Instance().IsOpen("SpinWindow"); }
    static SpinWindow& Window() { return *SpinWindow::Instance(); }
    static double Gold() { return CurrencyMgr::Instance().Gold(); }
    static float WheelAngle() { return Window().spinParent->localEulerAngles().z; }
    // The index the last spin drew, from its log line.
    int Drawn() {
        for (auto it = log().entries.rbegin(); it != log().entries.rend(); ++it)
            if (it->message.rfind("Get Spin: ", 0) == 0) return std::stoi(it->message.substr(10));
        return -1;
    }
    // Waits for the ad to load, taps spin and watches the ad to the end.
    void WatchAdAndSpin() {
        for (int i = 0; i < 40 && !MyAdManager::IsRewardADReady(); ++i) Real(0.25);
        Window().btnSpin->onClick.Invoke();
        TestAdNetwork* net = AdManager::Instance().testNetwork();
        ASSERT_NE(net, nullptr);
        for (int i = 0; i < 200 && net->Countdown() > 0; ++i) Real(0.1);
        net->Close();
        Real(0.2);  // the reward arrives a moment after the ad
    }
};

// The HUD's button appears once the gym earns and opens the wheel with one
// segment per row, each showing its amount of the current income.
TEST_F(SpinWindowTest, TheHudButtonOpensTheWheelOnceTheGymEarns) {
    BootWithAds("always");
    eng::Node* button = MainWindow::Instance()->node()->Find(MainWindow::SPIN_PATH);
    ASSERT_NE(button, nullptr);
    Real(0.1);
    EXPECT_FALSE(button->activeInHierarchy()) << "no income, nothing to win";
    Income(12.0);
    Real(0.1);
    ASSERT_TRUE(button->activeInHierarchy());
    input().TapNode(kSpinButton);
    Real(0.5);
    ASSERT_TRUE(Open());
    const auto& views = Window().viewList;
    ASSERT_EQ(views.size(), 8u);
    const auto& infos = SpinMgr::Instance().infoList;
    ASSERT_EQ(infos.size(), RefSpin::cacheMap.size());
    for (size_t i = 0; i < views.size() && i < infos.size(); ++i) {
        EXPECT_FLOAT_EQ(views[i]->angle, -45.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(views[i]->txtCount->text(),
                  ToolMgr::Instance().ACNum(12.0 * infos[i].refSpin->Value))
            << i;
    }
}

// No spin without an ad watched to the end: no ad at all, or one closed early.
TEST_F(SpinWindowTest, NoWatchedAdNoSpinNoPay) {
    for (const std::string mode : {"never", "always"}) {
        SCOPED_TRACE(mode);
        BootWithAds(mode);
        Income(12.0);
        WindowMgr::Instance().OpenWindow<SpinWindow>();
        Real(1.0);
        const double before = Gold();
        const float angle = WheelAngle();
        Window().btnSpin->onClick.Invoke();
        if (mode == "never") {
            EXPECT_TRUE(WindowMgr::Instance().IsOpen("KestovMsgTipWindow"));
        } else {
            TestAdNetwork* net = AdManager::Instance().testNetwork();
            ASSERT_NE(net, nullptr);
            for (int i = 0; i < 200 && !net->CanClose(); ++i) Real(0.1);
            ASSERT_GT(net->Countdown(), 0) << "the test ad must be closable early";
            net->Close();
        }
        Real(5.0);
        EXPECT_FALSE(Window().IsSpinning());
        EXPECT_EQ(Drawn(), -1);
        EXPECT_FLOAT_EQ(WheelAngle(), angle);
        EXPECT_EQ(Gold(), before);
        EXPECT_EQ(Count(SendType::ShowFlyEffect), 0);
        Shutdown();
    }
}

// A watched ad spins once for three seconds; taps during the spin and a close
// change nothing; the drawn segment is paid with twenty flying coins.
TEST_F(SpinWindowTest, AWatchedAdSpinsOnceAndPaysTheDrawnSegment) {
    BootWithAds("always");
    Income(12.0);
    Segments("1\tCoin\t30\t1\n2\tCoin\t600\t0\n");
    WindowMgr::Instance().OpenWindow<SpinWindow>();
    Real(0.5);
    const double before = Gold();
    WatchAdAndSpin();
    ASSERT_TRUE(Window().IsSpinning());
    const eng::Tween spin = Window().tweener;
    Window().btnSpin->onClick.Invoke();
    Window().StartSpin();
    EXPECT_EQ(Window().tweener, spin) << "a second tap starts nothing";
    Window().btnClose->onClick.Invoke();
    EXPECT_FALSE(Open());
    Real(2.5);
    EXPECT_EQ(Gold(), before) << "paid before the wheel stopped";
    Real(0.6);
    EXPECT_FALSE(Window().IsSpinning());
    EXPECT_EQ(Drawn(), 1);
    EXPECT_EQ(Gold(), before + 360.0);
    ASSERT_EQ(Count(SendType::ShowFlyEffect), 1);
    const ObjArray& fly = Of(SendType::ShowFlyEffect)[0]->args;
    EXPECT_EQ(std::any_cast<CurrencyType>(fly[0]), CurrencyType::Cash);
    EXPECT_EQ(std::any_cast<int>(fly[2]), 20);
    EXPECT_EQ(log().IndexOf("Get Spin: 1", log().IndexOf("Get Spin: 1") + 1), -1)
        << "one spin per ad";
}

// Wherever the wheel stands and however many segments it has, it stops with
// the drawn segment exactly under the pointer, after three full turns.
TEST_F(SpinWindowTest, TheWheelStopsOnTheDrawnSegment) {
    BootWithAds("always");
    Income(12.0);
    eng::Time::SetTimeScale(1.0f);  // the wheel keeps its pace whatever the game's
    WindowMgr::Instance().OpenWindow<SpinWindow>();
    Real(0.5);
    Random::Seed(7);
    for (int n : {1, 2, 3, 5, 8}) {
        std::string rows;
        for (int i = 1; i <= n; ++i)
            rows += std::to_string(i * 10) + "\tCoin\t60\t" + std::to_string(i) + "\n";
        Segments(rows);
        Window().RefreshList();
        int shown = 0;
        for (const auto& v : Window().viewList) shown += v->ItemGO->activeSelf();
        EXPECT_EQ(shown, n);
        for (float start : {0.0f, 37.5f, -170.0f, 359.0f, 22.4f}) {
            Window().spinParent->SetLocalEulerAngles({0.0f, 0.0f, start});
            const float z = WheelAngle();
            float turned = 0.0f, last = z;
            Window().StartSpin();
            ASSERT_TRUE(Window().IsSpinning());
            // Sum the small per-frame steps: the whole way the wheel went.
            for (int f = 0; f < 200 && Window().IsSpinning(); ++f) {
                Real(kStep);
                float d = WheelAngle() - last;
                d -= 360.0f * std::round(d / 360.0f);
                turned += d;
                last = WheelAngle();
            }
            ASSERT_FALSE(Window().IsSpinning());
            const int index = Drawn();
            const SpinView* drawn = nullptr;
            for (const auto& v : Window().viewList)
                if (v->spinInfo && v->spinInfo->refSpin->Index == index) drawn = v.get();
            ASSERT_NE(drawn, nullptr) << index;
            // The segment's place on screen: the wheel's angle plus its own.
            float off = std::fmod(WheelAngle() + drawn->angle, 360.0f);
            off -= 360.0f * std::round(off / 360.0f);
            EXPECT_NEAR(off, 0.0f, 0.05f) << n << " segments from " << start << ", drew " << index;
            EXPECT_NEAR(turned, -drawn->angle - z + 1080.0f, 0.5f)
                << n << " segments from " << start << ", drew " << index;
        }
    }
}

}  // namespace
