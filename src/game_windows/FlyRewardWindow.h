#pragma once
// The offer behind the flying bonus and the HUD's double-income button: free
// cash worth five minutes of income, a speed-up, or double income, each paid
// only for a rewarded advert watched to the end.

#include "engine/ui/Widgets.h"
#include "game_windows/FlyRewardType.h"
#include "window_framework/BaseWindowWrapper.h"

class FlyRewardWindow : public BaseWindowWrapper<FlyRewardWindow> {
    ENG_COMPONENT(FlyRewardWindow)

    FlyRewardWindow() = default;
    FlyRewardWindow(const FlyRewardWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* BG_PATH = "Root/BG";
    static constexpr const char* CLOSE_PATH = "Root/BG/btnClose";
    static constexpr const char* TITLE_PATH = "Root/BG/titleBg/title";
    static constexpr const char* DESC_PATH = "Root/BG/txtDesc";
    static constexpr const char* REWARD_PATH = "Root/BG/BG/FlyRewardMoney/txtCoin";
    static constexpr const char* COLLECT_PATH = "Root/BG/BG/FlyRewardMoney/btnCollect";
    static constexpr const char* BOOST_PATH = "Root/BG/BG/FlyRewardAccelerate/btnAccelerate";
    static constexpr const char* INCOME_PATH = "Root/BG/BG/Double/btnBoost";
    static constexpr const char* BOOST_GO_PATH = "Root/BG/BG/FlyRewardAccelerate";
    static constexpr const char* INCOME_GO_PATH = "Root/BG/BG/Double";
    static constexpr const char* CASH_GO_PATH = "Root/BG/BG/FlyRewardMoney";
    // Coins that fly from the dialog to the gold counter on a cash payout.
    static constexpr int FLY_COINS = 20;
    static constexpr float POP_TIME = 0.3f;

    double reward = 0.0;
    eng::Handle<eng::Node> bg;
    eng::Handle<eng::Button> btnClose;
    eng::Handle<eng::Text> txtTitle;
    eng::Handle<eng::Text> txtDesc;
    eng::Handle<eng::Text> txtReward;
    eng::Handle<eng::Button> btnCollect;
    eng::Handle<eng::Button> btnBoost;
    eng::Handle<eng::Button> btnIncome;
    eng::Handle<eng::Node> boostGo;
    eng::Handle<eng::Node> incomeGo;
    eng::Handle<eng::Node> cashGo;
    FlyRewardType curRewardType = FlyRewardType::Coin;

    void OpenWindow(FlyRewardType _type, double _reward);
    void OnCloseClick();
    void OnAdClick();
    void SuccessAD();

  protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

  private:
    // One payout per opening: the advert's reward arrives a moment after the
    // advert closes, and a second tap must not start a second one.
    bool paid_ = true;
};

// Makes the window loadable from its asset.
void RegisterFlyRewardWindow();
