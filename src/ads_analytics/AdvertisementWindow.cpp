/*
 * Draws the test network's current advertisement and passes the player's close click back to it.
 * Attach hooks the window to the network's onShown and onHidden, so the network decides when it
 * opens and closes. While open, Refresh copies the network's state into the controls on each
 * Update; the window keeps no advertisement state of its own.
 */
#include "ads_analytics/AdvertisementWindow.h"

#include "ads_analytics/AdManager.h"
#include "ads_analytics/TestAdNetwork.h"
#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "window_framework/WindowControls.h"

void AdvertisementWindow::Attach(TestAdNetwork& network) {
    network.onShown = [] { WindowMgr::Instance().OpenWindow<AdvertisementWindow>(); };
    network.onHidden = [] { WindowMgr::Instance().CloseWindow<AdvertisementWindow>(); };
}

TestAdNetwork* AdvertisementWindow::Network() {
    // Null when there is no ad manager, or when the manager has no test network; both callers
    // check for it.
    return AdManager::HasInstance() ? AdManager::Instance().testNetwork() : nullptr;
}

void AdvertisementWindow::InitCtrl() {
    txtKind = Util::GetChildControl<eng::Text>(node(), "Root/txtKind");
    txtCountdown = Util::GetChildControl<eng::Text>(node(), "Root/txtCountdown");
    btnClose = Util::GetChildControl<eng::Button>(node(), "Root/btnClose");
}

void AdvertisementWindow::InitMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.AddListener<&AdvertisementWindow::OnCloseClick>(this);
}

void AdvertisementWindow::ClearMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.RemoveListener<&AdvertisementWindow::OnCloseClick>(this);
}

void AdvertisementWindow::OnCloseClick() {
    // The window is not closed here: a successful Close fires onHidden, which closes it, and a
    // refused one leaves it open.
    if (TestAdNetwork* n = Network()) n->Close();
}

void AdvertisementWindow::Refresh() {
    const TestAdNetwork* n = Network();
    if (!n) return;
    const bool rewarded = n->Showing() == TestAdNetwork::Format::Rewarded;
    if (eng::Text* t = txtKind.Get()) {
        // Stays empty for an interstitial, which clears any words left from a rewarded
        // advertisement.
        std::string kind;
        if (rewarded)
            kind = n->Countdown() > 0 ? "Watch to the end for your reward" : "Reward earned";
        // Runs each frame, so the text is set only when it differs.
        if (t->text() != kind) t->SetText(kind);
    }
    if (eng::Text* t = txtCountdown.Get()) {
        const int left = n->Countdown();
        std::string text = left > 0 ? std::to_string(left) : "";
        if (t->text() != text) t->SetText(text);
    }
    if (eng::Button* b = btnClose.Get()) {
        const bool can = n->CanClose();
        if (b->node()->activeSelf() != can) b->node()->SetActive(can);
    }
}

void RegisterAdComponents() {
    eng::ComponentRegistry::Get().Register<AdvertisementWindow>();
    WindowControls::Declare(
        "AdvertisementWindow",
        {{"Root/txtKind", "Text"}, {"Root/txtCountdown", "Text"}, {"Root/btnClose", "Button"}});
}
