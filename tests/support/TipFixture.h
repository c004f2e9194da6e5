#pragma once
// The booted game with its HUD, waiting for tip gifts: the tip column's
// buttons, taps on them, the two reward windows, and the coins they send
// flying. Adverts load at once; the interstitial pacing is the test's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/AdManager.h"
#include "ads_analytics/AdsConfig.h"
#include "ads_analytics/TestAdNetwork.h"
#include "data/RefEnums.h"
#include "economy/TipGiftInfo.h"
#include "economy/TipMgr.h"
#include "game_windows/GoldItemWindow.h"
#include "game_windows/TipGiftWindow.h"
#include "game_windows/TipPanelProxy.h"
#include "support/HudFixture.h"
#include "window_framework/WindowMgr.h"

class TipGame : public HudGame {
  protected:
    static constexpr const char* kTipColumn =
        "UIRoot2D/NormalPanel/Win_MainWindow/Root/LeftPanel/Tip/";

    // `pause`: no interstitial for this long after the first launch;
    // `interval`: at least this long between two.
    void BootWith(AdNetworkMode mode, float pause = 20.0f, float interval = 5.0f) {
        MakeEngine();
        AdsConfig ads;
        ads.mode = mode;
        ads.enableOpenIntervalTime = true;
        ads.firstOpenInterstitialIntervalTime = pause;
        ads.interstitialIntervalTime = interval;
        ads.loadSeconds = 0.0f;
        ads.rewardedSeconds = 3.0f;
        ads.interstitialSeconds = 2.0f;
        engine().Emplace<AdsConfig>(ads);
        Boot();
        flights_ =
            MsgConnection(SendType::ShowFlyEffect, BroadcastCallBack::Bind<&TipGame::OnFly>(this));
    }

    TipGift& Gifts() { return TipMgr::Instance().tipGift; }
    TipPanelProxy& Column() { return *Main().topPanelProxy->tipPanelProxy; }
    TipGiftWindow& Chest() { return *TipGiftWindow::Instance(); }
    GoldItemWindow& Trophy() { return *GoldItemWindow::Instance(); }
    static bool IsOpen(const char* window) { return WindowMgr::Instance().IsOpen(window); }
    TestAdNetwork& Network() { return *AdManager::Instance().testNetwork(); }

    // The buttons on screen, top to bottom.
    std::vector<TipBtnView*> Buttons() {
        std::vector<TipBtnView*> out;
        eng::Node* column = Column().ItemGO.Get();
        if (!column) return out;
        for (auto& child : column->children())
            for (auto& v : Column().viewList)
                if (v->go.Get() == child.get() && child->activeSelf()) out.push_back(v.get());
        return out;
    }
    static TipGiftType Kind(const TipBtnView* v) {
        auto* g = dynamic_cast<const TipGiftInfo*>(v ? v->tipInfo : nullptr);
        return g ? g->giftType() : TipGiftType::None;
    }
    TipBtnView* Button(TipGiftType kind) {
        for (TipBtnView* v : Buttons())
            if (Kind(v) == kind) return v;
        return nullptr;
    }
    // A real tap on the button's centre, then time for the window to scale in.
    bool Tap(TipBtnView* v) {
        if (!v || !input().TapNode(std::string(kTipColumn) + v->go->name() + "/BtnInformation"))
            return false;
        Step(0.3);
        return true;
    }
    int Count(TipGiftType kind) {
        int n = 0;
        for (TipBtnView* v : Buttons()) n += Kind(v) == kind;
        return n;
    }
    // Plays until a tip of `kind` is on screen, declining every other gift.
    TipBtnView* WaitFor(TipGiftType kind, double limit = 400.0) {
        for (double t = 0; t < limit; t += 0.5) {
            if (TipBtnView* v = Button(kind)) return v;
            for (TipBtnView* other : Buttons()) {
                Tap(other);
                if (IsOpen("TipGiftWindow")) Chest().btnClose->onClick.Invoke();
                if (IsOpen("GoldItemWindow")) Trophy().btnSell->onClick.Invoke();
            }
            Step(0.5, 0.1);
        }
        ADD_FAILURE() << "no tip of kind " << static_cast<int>(kind) << " in " << limit << " s";
        return nullptr;
    }

    // ShowFlyEffect messages: their coin counts.
    std::vector<int> flights;

  private:
    void OnFly(ObjArray& objs) { flights.push_back(Arg<int>(objs, 2)); }
    MsgConnection flights_;
};
