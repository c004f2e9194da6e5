#pragma once
// The booted HUD with the flying bonus: adverts that load at once and take
// three seconds, the bonus and its offer dialog by path, and the touch area's
// presses counted.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ads_analytics/AdManager.h"
#include "ads_analytics/AdsConfig.h"
#include "ads_analytics/TestAdNetwork.h"
#include "core/BroadcastCallBack.h"
#include "core/Random.h"
#include "core/Send.h"
#include "economy/BoostMgr.h"
#include "engine/ui/InputDriver.h"
#include "game_windows/FlyRewardProxy.h"
#include "game_windows/FlyRewardWindow.h"
#include "support/HudFixture.h"
#include "window_framework/WindowMgr.h"

class FlyRewardGame : public HudGame {
  protected:
    static constexpr const char* kBonusPath =
        "UIRoot2D/NormalPanel/Win_MainWindow/Root/FlyReward/Button/fly";
    static constexpr const char* kOfferPath = "UIRoot2D/NormalPanel/Win_FlyRewardWindow/";

    static constexpr std::uint32_t kSeed = 3;

    void SetUp() override {
        HudGame::SetUp();
        BootWith(AdNetworkMode::Always);
    }
    void BootWith(AdNetworkMode mode) {
        MakeEngine();
        AdsConfig ads;
        ads.mode = mode;
        ads.loadSeconds = 0.0f;
        ads.rewardedSeconds = 3.0f;
        engine().Emplace<AdsConfig>(ads);
        // The bonus's offers follow from the seed: the same kinds every run.
        Random::Seed(kSeed);
        Boot();
        Send::RegisterMsg(SendType::CtrlDown,
                          BroadcastCallBack::Bind<&FlyRewardGame::OnCtrlDown>(this));
    }

    FlyRewardProxy& Bonus() { return *Main().flyRewardProxy; }
    bool BonusShown() { return Bonus().shown(); }
    FlyRewardWindow& Offer() { return *FlyRewardWindow::Instance(); }
    bool OfferOpen() { return WindowMgr::Instance().IsOpen("FlyRewardWindow"); }
    bool NoticeOpen() { return WindowMgr::Instance().IsOpen("KestovMsgTipWindow"); }
    TestAdNetwork& Network() { return *AdManager::Instance().testNetwork(); }

    // Frames until the next bonus is out (at most `within` seconds).
    void WaitForBonus(double within = 61.0) {
        for (double t = 0; t < within && !BonusShown(); t += kStep) Frames(1);
        ASSERT_TRUE(BonusShown());
    }
    // Taps the bonus where it flies and lets the dialog pop in.
    void TapBonus() {
        ASSERT_TRUE(input.TapNode(kBonusPath));
        Step(0.4);
    }

    eng::InputDriver input{[this] { Frames(1); }};
    int touchAreaPresses = 0;

  private:
    void OnCtrlDown(ObjArray&) { ++touchAreaPresses; }
};
