/*
 * Shows one offer at a time and pays it when a rewarded advert reports success. OpenWindow stores
 * the kind and amount, dresses the dialog to match and arms a single payout; OnAdClick then starts
 * the advert, whose callback reaches SuccessAD to pay and close. The paid_ flag ties these
 * together: opening clears it, and a payout or a tap on the close button sets it, so whichever
 * comes first ends the offer.
 */
#include "game_windows/FlyRewardWindow.h"

#include <glm/vec3.hpp>

#include "ads_analytics/MyAdManager.h"
#include "core/AmountText.h"
#include "core/Send.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/CurrencyType.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "window_framework/KestovMsgTipWindow.h"
#include "window_framework/WindowControls.h"

void RegisterFlyRewardWindow() {
    eng::ComponentRegistry::Get().Register<FlyRewardWindow>();
    // Each entry pairs a child path with the control type InitCtrl fetches there; an empty type
    // goes with a plain node looked up by Find. A control whose type changes in InitCtrl has to
    // change here as well.
    WindowControls::Declare("FlyRewardWindow", {{FlyRewardWindow::BG_PATH, ""},
                                                {FlyRewardWindow::CLOSE_PATH, "Button"},
                                                {FlyRewardWindow::TITLE_PATH, "Text"},
                                                {FlyRewardWindow::DESC_PATH, "Text"},
                                                {FlyRewardWindow::REWARD_PATH, "Text"},
                                                {FlyRewardWindow::COLLECT_PATH, "Button"},
                                                {FlyRewardWindow::BOOST_PATH, "Button"},
                                                {FlyRewardWindow::INCOME_PATH, "Button"},
                                                {FlyRewardWindow::BOOST_GO_PATH, ""},
                                                {FlyRewardWindow::INCOME_GO_PATH, ""},
                                                {FlyRewardWindow::CASH_GO_PATH, ""}});
}

void FlyRewardWindow::InitCtrl() {
    eng::Node* n = node();
    bg = n->Find(BG_PATH);
    btnClose = Util::GetChildControl<eng::Button>(n, CLOSE_PATH);
    txtTitle = Util::GetChildControl<eng::Text>(n, TITLE_PATH);
    txtDesc = Util::GetChildControl<eng::Text>(n, DESC_PATH);
    txtReward = Util::GetChildControl<eng::Text>(n, REWARD_PATH);
    btnCollect = Util::GetChildControl<eng::Button>(n, COLLECT_PATH);
    btnBoost = Util::GetChildControl<eng::Button>(n, BOOST_PATH);
    btnIncome = Util::GetChildControl<eng::Button>(n, INCOME_PATH);
    boostGo = n->Find(BOOST_GO_PATH);
    incomeGo = n->Find(INCOME_GO_PATH);
    cashGo = n->Find(CASH_GO_PATH);
}

void FlyRewardWindow::InitMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.AddListener<&FlyRewardWindow::OnCloseClick>(this);
    // The three offer buttons share one handler, so what gets paid depends on curRewardType and
    // not on which button was tapped.
    for (eng::Button* b : {btnCollect.Get(), btnBoost.Get(), btnIncome.Get()})
        if (b) b->onClick.AddListener<&FlyRewardWindow::OnAdClick>(this);
}

void FlyRewardWindow::ClearMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.RemoveListener<&FlyRewardWindow::OnCloseClick>(this);
    for (eng::Button* b : {btnCollect.Get(), btnBoost.Get(), btnIncome.Get()})
        if (b) b->onClick.RemoveListener<&FlyRewardWindow::OnAdClick>(this);
}

void FlyRewardWindow::OpenWindow(FlyRewardType _type, double _reward) {
    curRewardType = _type;
    reward = _reward;
    switch (_type) {
        case FlyRewardType::DoubleIncome:
            Util::SetText(txtTitle.Get(), "DoubleIncome");
            Util::SetText(txtDesc.Get(), "Income X2 For 3 Min!");
            break;
        case FlyRewardType::Boost:
            Util::SetText(txtTitle.Get(), "BOOST");
            Util::SetText(txtDesc.Get(), "Speed Up For 3 Min!");
            break;
        case FlyRewardType::Coin:
        case FlyRewardType::AutoCollect:
            Util::SetText(txtTitle.Get(), "Free Cash");
            AmountText::Set(txtReward.Get(), reward);
            break;
    }
    // The panels are switched off as well as on at each opening, because the window is reused and
    // would otherwise keep the last offer's panel. A Boost offer after a Coin one turns boostGo on
    // and cashGo off, and brings the description back.
    if (eng::Node* g = boostGo.Get()) g->SetActive(_type == FlyRewardType::Boost);
    if (eng::Node* g = incomeGo.Get()) g->SetActive(_type == FlyRewardType::DoubleIncome);
    if (eng::Node* g = cashGo.Get()) g->SetActive(_type == FlyRewardType::Coin);
    if (eng::Text* t = txtDesc.Get()) t->node()->SetActive(_type != FlyRewardType::Coin);
    // Until an opening clears it, the flag's initial true makes OnAdClick and SuccessAD return at
    // once.
    paid_ = false;
    WindowMgr::Instance().OpenWindow<FlyRewardWindow>();
}

void FlyRewardWindow::OnPreOpen() {
    // Shrunk to nothing first so that the tween in OnOpen has something to grow from; a reused
    // panel would otherwise still be at full size.
    if (eng::Node* b = bg.Get()) b->SetLocalScale(glm::vec3(0.0f));
}

void FlyRewardWindow::OnOpen() {
    if (eng::Node* b = bg.Get()) eng::DOScale(b, 1.0f, POP_TIME);
}

void FlyRewardWindow::OnCloseClick() {
    paid_ = true;  // declined: a late reward of an earlier advert pays nothing
    WindowMgr::Instance().CloseWindow<FlyRewardWindow>();
}

void FlyRewardWindow::OnAdClick() {
    if (paid_) return;
    // With no advert ready the offer stays open and unpaid, so the player can tap again later.
    if (!MyAdManager::IsRewardADReady()) {
        KestovMsgTipWindow::ShowNoAdTip();
        return;
    }
    AdType adType = AdType::FreeGold;
    if (curRewardType == FlyRewardType::Boost) adType = AdType::DoubleSpeed;
    if (curRewardType == FlyRewardType::AutoCollect) adType = AdType::AutoCollect;
    // The callback can arrive after the window is gone, so it holds a handle instead of a raw
    // pointer and does nothing once that no longer resolves.
    MyAdManager::ShowRewardAD(adType, [h = eng::Handle<FlyRewardWindow>(this)] {
        if (FlyRewardWindow* w = h.Get()) w->SuccessAD();
    });
}

void FlyRewardWindow::SuccessAD() {
    if (paid_) return;
    // Set ahead of the payout: if two taps each started an advert, the second success finds it set
    // and pays nothing.
    paid_ = true;
    switch (curRewardType) {
        case FlyRewardType::DoubleIncome:
            // Timed offers are only announced by message and leave their effect to the listeners;
            // just the cash branch credits anything here.
            Send::SendMsg(SendType::OpenDoubleIncome, ObjArray{true});
            break;
        case FlyRewardType::Boost:
            Send::SendMsg(SendType::OpenBoost, ObjArray{true});
            break;
        case FlyRewardType::Coin:
        case FlyRewardType::AutoCollect: {
            CurrencyMgr::Instance().AddCoin(reward);
            const glm::vec3 pos = node()->position();
            Send::SendMsg(SendType::ShowFlyEffect, ObjArray{CurrencyType::Cash, pos, FLY_COINS});
            break;
        }
    }
    WindowMgr::Instance().CloseWindow<FlyRewardWindow>();
}
