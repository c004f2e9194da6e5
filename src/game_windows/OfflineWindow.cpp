/*
 * Prices an absence, shows the offer and pays it out. Offer hands the seconds away to OpenWindow,
 * which sets reward, re-arms collected_ and opens the window. The close button then pays the
 * reward once and a finished ad pays it twice; both call Collect before they close the window, and
 * collected_ lets only the first of them pay.
 */
#include "game_windows/OfflineWindow.h"

#include <glm/vec3.hpp>

#include "ads_analytics/MyAdManager.h"
#include "core/AmountText.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/CurrencyType.h"
#include "economy/OfflineMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "window_framework/KestovMsgTipWindow.h"
#include "window_framework/WindowControls.h"
#include "world/WorldMgr.h"

void RegisterOfflineWindow() {
    eng::ComponentRegistry::Get().Register<OfflineWindow>();
    WindowControls::Declare("OfflineWindow", {{"Root/BG/btnClose", "Button"},
                                              {"Root/BG/missionsBg/txtCash", "Text"},
                                              {"Root/BG/btnAD", "Button"}});
}

// With no window instance the offer is only logged and dropped, not kept for later.
void OfflineWindow::Offer(std::int64_t offlineTime) {
    if (OfflineWindow* w = Instance())
        w->OpenWindow(offlineTime);
    else
        eng::Log::Error("OfflineWindow: no window to offer " + std::to_string(offlineTime) +
                        " s away");
}

void OfflineWindow::InitCtrl() {
    btnClose = Util::GetChildControl<eng::Button>(node(), "Root/BG/btnClose");
    txtCount = Util::GetChildControl<eng::Text>(node(), "Root/BG/missionsBg/txtCash");
    btnAD = Util::GetChildControl<eng::Button>(node(), "Root/BG/btnAD");
}

void OfflineWindow::InitMsg() {
    if (eng::Button* b = btnClose.Get()) b->onClick.AddListener<&OfflineWindow::OnCloseClick>(this);
    if (eng::Button* b = btnAD.Get()) b->onClick.AddListener<&OfflineWindow::OnADClick>(this);
}

void OfflineWindow::ClearMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.RemoveListener<&OfflineWindow::OnCloseClick>(this);
    if (eng::Button* b = btnAD.Get()) b->onClick.RemoveListener<&OfflineWindow::OnADClick>(this);
}

void OfflineWindow::OpenWindow(std::int64_t offlineTime) {
    reward = OfflineMgr::Instance().GetReward(WorldMgr::Instance().PerSecondIncome(), offlineTime);
    // Negated so that a NaN reward is turned away together with zero and negative ones.
    if (!(reward > 0)) return;
    AmountText::Set(txtCount.Get(), reward);
    collected_ = false;
    WindowMgr::Instance().OpenWindow<OfflineWindow>();
}

void OfflineWindow::OnCloseClick() {
    Collect(1);
    WindowMgr::Instance().CloseWindow<OfflineWindow>();
}

void OfflineWindow::OnADClick() {
    // The callback holds a handle instead of this, because the ad can outlast the window; a null
    // handle then means nothing is paid.
    if (MyAdManager::IsRewardADReady())
        MyAdManager::ShowRewardAD(AdType::OfflineReward, [h = eng::Handle<OfflineWindow>(this)] {
            if (OfflineWindow* w = h.Get()) w->SuccessAD();
        });
    else
        KestovMsgTipWindow::ShowNoAdTip();
}

void OfflineWindow::SuccessAD() {
    Collect(2);
    WindowMgr::Instance().CloseWindow<OfflineWindow>();
}

void OfflineWindow::Collect(int mul) {
    // The ad's reward arrives a moment after the ad closes; a tap on the plain
    // button in between must not pay the same absence twice.
    if (collected_) return;
    collected_ = true;
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    // With a reward of 500 the plain button adds 500 and the ad 1000. The balance is set before
    // the messages go out, so a listener that reads it finds the new total.
    wallet.SetGold(wallet.Gold() + reward * mul);
    Send::SendMsg(SendType::OfflineCollect, ObjArray{reward * mul});
    const glm::vec3 pos = node()->position();
    Send::SendMsg(SendType::ShowFlyEffect, ObjArray{CurrencyType::Cash, pos, 5 * mul});
}
