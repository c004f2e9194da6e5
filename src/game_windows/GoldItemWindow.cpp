/*
 * Sells a TipGiftInfo for the coin amount it reports. OpenWindow takes the info and its reward, a
 * tap on the sell button credits the coins and closes, and OnPreClose hands the info back through
 * Recycle whether or not it was sold. The sold_ flag is false only between an opening and the
 * first sale or close.
 */
#include "game_windows/GoldItemWindow.h"

#include <glm/vec3.hpp>

#include "ads_analytics/MyAdManager.h"
#include "core/AmountText.h"
#include "core/Send.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/CurrencyType.h"
#include "economy/TipGiftInfo.h"

void GoldItemWindow::InitCtrl() {
    btnSell = Util::GetChildControl<eng::Button>(node(), SELL_PATH);
    txtTitle = Util::GetChildControl<eng::Text>(node(), TITLE_PATH);
    txtDesc = Util::GetChildControl<eng::Text>(node(), DESC_PATH);
    txtCount = Util::GetChildControl<eng::Text>(node(), COUNT_PATH);
    imgIcon = Util::GetChildControl<eng::Image>(node(), ICON_PATH);
}

void GoldItemWindow::OpenWindow(TipGiftInfo* info, int id) {
    if (!info) {
        eng::Log::Error("tipGiftInfo cant be null");
        return;
    }
    // A second trophy while one is on screen takes its place; the first one's slot frees up.
    if (hasOpen && tipGiftInfo) tipGiftInfo->Recycle();
    tipGiftInfo = info;
    factoryID = id;
    reward = info->GetRewardCount();
    sold_ = false;
    // A window already on screen is not opened again; calling the hook directly just redraws the
    // count, which is why reward is set first.
    if (hasOpen)
        OnPreOpen();
    else
        WindowMgr::Instance().OpenWindow<GoldItemWindow>();
}

void GoldItemWindow::OnPreOpen() {
    AmountText::Set(txtCount.Get(), reward);
}

void GoldItemWindow::InitMsg() {
    if (eng::Button* b = btnSell.Get()) b->onClick.AddListener<&GoldItemWindow::OnSellClick>(this);
}

void GoldItemWindow::ClearMsg() {
    if (eng::Button* b = btnSell.Get())
        b->onClick.RemoveListener<&GoldItemWindow::OnSellClick>(this);
}

void GoldItemWindow::OnSellClick() {
    if (sold_) return;
    sold_ = true;
    const glm::vec3 pos = node()->position();
    Send::SendMsg(SendType::ShowFlyEffect, ObjArray{CurrencyType::Cash, pos, FLY_COINS});
    CurrencyMgr::Instance().AddCoin(reward);
    WindowMgr::Instance().CloseWindow<GoldItemWindow>();
    MyAdManager::ShowInterstitialAD();
}

void GoldItemWindow::OnPreClose() {
    // Closing without a sale ends the offer too, so a late tap pays nothing. Clearing the pointer
    // below keeps the next OpenWindow from recycling the same info twice.
    sold_ = true;
    BaseWindow::OnPreClose();
    if (tipGiftInfo) {
        tipGiftInfo->Recycle();
        tipGiftInfo = nullptr;
    }
}
