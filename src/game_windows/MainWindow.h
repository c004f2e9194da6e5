#pragma once
// The HUD over the world: the left panel with the boost timers and the tip
// buttons, the double-income advert button, the flying reward bubble, and
// the income pop-ups that rise every few seconds while the gym earns.

#include <memory>

#include "core/BroadcastCallBack.h"
#include "core/Send.h"
#include "engine/time/PeriodicTimer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game_windows/FlyRewardProxy.h"
#include "game_windows/TopPanelProxy.h"
#include "window_framework/BaseWindowWrapper.h"

class MainWindow : public BaseWindowWrapper<MainWindow> {
    ENG_COMPONENT(MainWindow)

    MainWindow() = default;
    MainWindow(const MainWindow& o)
        : BaseWindowWrapper(o), showFlyTime(o.showFlyTime), incomeTime(o.incomeTime) {}

    static constexpr const char* DOUBLE_INCOME_PATH = "Root/RightPanel/DoubleAdButton";
    static constexpr const char* FLY_MONEY_ROOT_PATH = "FlyMoneyRoot";
    static constexpr const char* LEFT_PANEL_PATH = "Root/LeftPanel";
    static constexpr const char* SPIN_PATH = "Root/RightPanel/Spin";
    static constexpr const char* FLY_REWARD_PATH = "Root/FlyReward";
    // The pooled income pop-up, "Prefab/Other/Money".
    static constexpr const char* MONEY_FOLDER = "Other";
    static constexpr const char* MONEY_NAME = "Money";

    std::unique_ptr<TopPanelProxy> topPanelProxy;
    std::unique_ptr<FlyRewardProxy> flyRewardProxy;
    eng::Handle<eng::Button> btnDoubleIncome;
    eng::Handle<eng::Node> flyMoneyRoot;
    float showFlyTime = 3.0f;
    // Paced by showFlyTime (read from the window's asset, so made at the first update).
    eng::PeriodicTimer showFlyTimer = PopUpTimer(3.0f);
    float incomeTime = 60.0f;
    eng::Handle<eng::Node> flyMoneyGO;

    void OnIncomeClick();
    void ShowFlyMoney();
    // The pop-up is only drawn: a headless run need not stop for it.
    static eng::PeriodicTimer PopUpTimer(float seconds);

    void OnFlyRewardClick(ObjArray& objs);
    // [0] bool: show the left panel.
    void OnShowButton(ObjArray& objs);
    // [0] bool on.
    void OnOpenDoubleIncome(ObjArray& objs);

  protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

  private:
    // The offer dialog in its double-income variant.
    void OfferDoubleIncome();
    void ShowIncomeButton(bool show);

    MsgConnections msgs_;
    eng::Tween incomeTimer_;
};

// Makes the HUD windows loadable from their assets.
void RegisterHudWindows();
