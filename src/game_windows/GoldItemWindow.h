#pragma once
// The trophy's dialog: sell it for half a minute to a minute and a half of
// income. An interstitial advert may follow the sale, as the ad pacing allows.

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"

class TipGiftInfo;

class GoldItemWindow : public BaseWindowWrapper<GoldItemWindow> {
    ENG_COMPONENT(GoldItemWindow)

    static constexpr int FLY_COINS = 10;
    static constexpr const char* SELL_PATH = "Root/btnOK";
    static constexpr const char* TITLE_PATH = "Root/title/txtTitle";
    static constexpr const char* DESC_PATH = "Root/txtTip";
    static constexpr const char* COUNT_PATH = "Root/txtCount";
    static constexpr const char* ICON_PATH = "Root/iconGold";

    GoldItemWindow() = default;
    GoldItemWindow(const GoldItemWindow& o) : BaseWindowWrapper(o) {}

    eng::Handle<eng::Button> btnSell;
    eng::Handle<eng::Text> txtTitle;
    eng::Handle<eng::Text> txtDesc;
    eng::Handle<eng::Text> txtCount;
    eng::Handle<eng::Image> imgIcon;
    TipGiftInfo* tipGiftInfo = nullptr;
    int factoryID = 0;
    double reward = 0.0;

    void OpenWindow(TipGiftInfo* info, int factoryID);
    // Pays once per opening, closes, then asks for an interstitial.
    void OnSellClick();

  protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreClose() override;

    bool sold() const { return sold_; }

  private:
    bool sold_ = true;
};
