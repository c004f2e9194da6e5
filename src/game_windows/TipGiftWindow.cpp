/*
 * Carries a chest gift from the draw of its reward to a single payment. OpenWindow fixes the
 * amount and starts a new opening before the window is shown or rewritten; the claim button and
 * the advert both end in CollectReward, which pays and closes. Two fields guard the money: paid_
 * stops a second payment, and opening_ ties an advert's reward to the gift it was watched for. The
 * registration of both tip windows is done here as well.
 */
#include "game_windows/TipGiftWindow.h"

#include <glm/vec3.hpp>

#include "ads_analytics/MyAdManager.h"
#include "core/AmountText.h"
#include "core/CoDelegator.h"
#include "core/Format.h"
#include "core/Send.h"
#include "core/Util.h"
#include "data/RefTipGift.h"
#include "economy/CurrencyMgr.h"
#include "economy/CurrencyType.h"
#include "economy/TipGiftInfo.h"
#include "engine/scene/ComponentRegistry.h"
#include "game_windows/GoldItemWindow.h"
#include "window_framework/KestovMsgTipWindow.h"
#include "window_framework/WindowControls.h"

namespace {
// InitCtrl looks controls up by these paths and RegisterTipWindows declares them, so both use the
// same strings.
constexpr const char* REWARD_ICON_PATH = "Root/BG/imgRewardIcon";
// The node is looked up exactly as spelled here, so the last part can change only together with
// the node's name.
constexpr const char* COUNT_ICON_PATH = "Root/BG/txtCount/Iamge";
constexpr const char* DESC_PATH = "Root/BG/txtDesc";
constexpr const char* COUNT_PATH = "Root/BG/txtCount";
constexpr const char* AD_PATH = "Root/BG/btnAD";
constexpr const char* AD_ICON_PATH = "Root/BG/btnAD/layout/icon";
constexpr const char* AD_MUL_PATH = "Root/BG/btnAD/layout/txtMul";
constexpr const char* AD_COUNT_PATH = "Root/BG/btnAD/txtCount";
}  // namespace

void TipGiftWindow::InitCtrl() {
    TipInfoWindow::InitCtrl();
    imgRewardIcon = Util::GetChildControl<eng::Image>(node(), REWARD_ICON_PATH);
    imgCountIcon = Util::GetChildControl<eng::Image>(node(), COUNT_ICON_PATH);
    txtDesc = Util::GetChildControl<eng::Text>(node(), DESC_PATH);
    txtRewardCount = Util::GetChildControl<eng::Text>(node(), COUNT_PATH);
    btnAD = Util::GetChildControl<eng::Button>(node(), AD_PATH);
    imgAD = Util::GetChildControl<eng::Image>(node(), AD_ICON_PATH);
    txtAdMul = Util::GetChildControl<eng::Text>(node(), AD_MUL_PATH);
    txtADReward = Util::GetChildControl<eng::Text>(node(), AD_COUNT_PATH);
    if (eng::Text* t = txtAdMul.Get()) t->SetText("x" + Format::Text(adMul));
    // Hidden here and not in OnPreOpen: once DelayOK has shown the button, opening again does not
    // hide it.
    if (eng::Button* b = btnOK.Get()) b->node()->SetActive(false);
}

void TipGiftWindow::OpenWindow(TipInfo* info) {
    // The cast also gives null for a null info, so both cases end at the log before any field is
    // touched.
    auto* gift = dynamic_cast<TipGiftInfo*>(info);
    if (!gift) {
        eng::Log::Error("tipGiftInfo cant be null");
        return;
    }
    // A second gift while one is on screen takes its place; the first one's slot frees up.
    if (hasOpen && tipInfo) tipInfo->Recycle();
    tipInfo = info;
    tipGiftInfo = gift;
    // Drawn once and kept, so that the amounts on show and the amount paid come from the same
    // draw.
    reward = gift->GetRewardCount();
    paid_ = false;
    ++opening_;
    // A window already open only needs new texts. The fields above are set first because both ways
    // read them.
    if (hasOpen)
        Refresh();
    else
        WindowMgr::Instance().OpenWindow<TipGiftWindow>();
}

void TipGiftWindow::OnPreOpen() {
    TipInfoWindow::OnPreOpen();
    // A wait left from an earlier opening is stopped, so that one delay at most is running.
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = CoDelegator::Coroutine(DelayOK());
}

eng::Routine TipGiftWindow::DelayOK() {
    // The window may be destroyed during the wait, so the handle is made before it and the code
    // after it goes through self, not this.
    eng::Handle<TipGiftWindow> self(this);
    co_await eng::WaitSeconds{OK_DELAY, true};
    if (!self) co_return;
    if (eng::Button* b = self->btnOK.Get()) b->node()->SetActive(true);
    // Forgetting the finished routine keeps the next OnPreOpen from stopping it.
    self->coDelay = {};
}

void TipGiftWindow::Refresh() {
    Util::SetText(txtTitle.Get(), TITLE_KEY);
    if (tipGiftInfo) {
        Util::SetSprite(imgIcon.Get(), tipGiftInfo->GetIconStr(true, 0), ATLAS, false);
        if (const RefTipGift* row = tipGiftInfo->refTipGift)
            Util::SetText(txtDesc.Get(), row->Desc);
    }
    AmountText::Set(txtRewardCount.Get(), reward);
    // The same product that CollectReward pays after an advert: a reward of 50 with adMul at 10
    // shows 500.
    AmountText::Set(txtADReward.Get(), reward * adMul);
}

void TipGiftWindow::InitMsg() {
    TipInfoWindow::InitMsg();
    if (eng::Button* b = btnAD.Get()) b->onClick.AddListener<&TipGiftWindow::OnADClick>(this);
}

void TipGiftWindow::ClearMsg() {
    TipInfoWindow::ClearMsg();
    if (eng::Button* b = btnAD.Get()) b->onClick.RemoveListener<&TipGiftWindow::OnADClick>(this);
}

void TipGiftWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<TipGiftWindow>();
}

void TipGiftWindow::OnOKClick() {
    CollectReward(1.0f);
}

void TipGiftWindow::OnADClick() {
    // Tested before the advert starts, so none is played for a gift already settled.
    if (paid_) return;
    if (!MyAdManager::IsRewardADReady()) {
        KestovMsgTipWindow::ShowNoAdTip();
        return;
    }
    MyAdManager::ShowRewardAD(AdType::TipGift,
                              [h = eng::Handle<TipGiftWindow>(this), opening = opening_] {
                                  // An advert begun in opening 3 finds 4 here if another gift has
                                  // replaced the first, and pays nothing.
                                  TipGiftWindow* w = h.Get();
                                  if (w && w->opening_ == opening) w->SuccessAD();
                              });
}

void TipGiftWindow::SuccessAD() {
    CollectReward(adMul);
}

void TipGiftWindow::CollectReward(float mul) {
    if (paid_) return;
    // Set before the payment and the close, so a second tap or a late callback stops at the check
    // above.
    paid_ = true;
    const eng::Button* from = btnAD.Get();
    // The coins start at the advert button whichever button was tapped, or at the window's own
    // node if that button is gone.
    const glm::vec3 pos = from ? from->node()->position() : node()->position();
    Send::SendMsg(SendType::ShowFlyEffect, ObjArray{CurrencyType::Cash, pos, FLY_COINS});
    // The claim button passes 1 and the advert adMul, so a reward of 120 pays 120 or, at the
    // default of 10, 1200.
    CurrencyMgr::Instance().AddCoin(reward * mul);
    WindowMgr::Instance().CloseWindow<TipGiftWindow>();
}

void TipGiftWindow::OnPreClose() {
    // Closing settles the opening: a late advert reward pays nothing.
    paid_ = true;
    TipInfoWindow::OnPreClose();
    // This points to the same tip as the base's tipInfo, so it is dropped on closing and not kept
    // for a tip that may be gone.
    tipGiftInfo = nullptr;
}

void RegisterTipWindows() {
    auto& reg = eng::ComponentRegistry::Get();
    // adMul is registered as a member, and the copy constructor carries it over; the window's
    // other own fields start from their defaults in a copy.
    reg.Register<TipGiftWindow>().Member<TipGiftWindow>("adMul", &TipGiftWindow::adMul);
    reg.Register<GoldItemWindow>();
    // The base window's controls come first and this window's own are added, so a control added to
    // the base is declared here too.
    std::vector<ControlPath> gift = TipGiftWindow::BaseControls();
    gift.insert(gift.end(), {{REWARD_ICON_PATH, "Image"},
                             {COUNT_ICON_PATH, "Image"},
                             {DESC_PATH, "Text"},
                             {COUNT_PATH, "Text"},
                             {AD_PATH, "Button"},
                             {AD_ICON_PATH, "Image"},
                             {AD_MUL_PATH, "Text"},
                             {AD_COUNT_PATH, "Text"}});
    WindowControls::Declare("TipGiftWindow", gift);
    WindowControls::Declare("GoldItemWindow", {{GoldItemWindow::SELL_PATH, "Button"},
                                               {GoldItemWindow::TITLE_PATH, "Text"},
                                               {GoldItemWindow::DESC_PATH, "Text"},
                                               {GoldItemWindow::COUNT_PATH, "Text"},
                                               {GoldItemWindow::ICON_PATH, "Image"}});
}
