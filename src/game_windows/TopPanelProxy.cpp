/*
 * Runs the two sub-panels and the spin button as one unit: OnOpen feeds both panels and attaches
 * the click, OnClose undoes that, and Update ticks the timers and decides whether the spin button
 * shows. OnOpen and OnClose must be paired, or the click listener stays attached.
 */
#include "game_windows/TopPanelProxy.h"

#include "core/Util.h"
#include "game_windows/SpinWindow.h"
#include "window_framework/WindowMgr.h"
#include "world/WorldMgr.h"

TopPanelProxy::TopPanelProxy(eng::Node* itemGO, eng::Node* spinGO) : ItemGO(itemGO), Trans(itemGO) {
    // Both proxies are created even when their node is not found, so later calls can use the
    // pointers unchecked.
    tipPanelProxy = std::make_unique<TipPanelProxy>(itemGO ? itemGO->Find(TIP_PATH) : nullptr);
    timePanelProxy = std::make_unique<TimePanelProxy>(itemGO ? itemGO->Find(TIME_PATH) : nullptr);
    if (spinGO) btnSpin = spinGO->GetComponent<eng::Button>();
}

void TopPanelProxy::OnOpen() {
    tipPanelProxy->SetData();
    timePanelProxy->SetData();
    if (eng::Button* b = btnSpin.Get())
        b->onClick.AddListener<&TopPanelProxy::OnBtnSpinClick>(this);
}

void TopPanelProxy::OnClose() {
    tipPanelProxy->ClearData();
    timePanelProxy->ClearData();
    if (eng::Button* b = btnSpin.Get())
        b->onClick.RemoveListener<&TopPanelProxy::OnBtnSpinClick>(this);
}

void TopPanelProxy::Update() {
    timePanelProxy->Update();
    eng::Button* b = btnSpin.Get();
    if (!b) return;
    // A wheel of gold segments pays nothing before the gym earns.
    Util::SetExpandActive(b->node(), WorldMgr::Instance().PerSecondIncome() > 0.0);
}

void TopPanelProxy::OnBtnSpinClick() {
    WindowMgr::Instance().OpenWindow<SpinWindow>();
}

void TopPanelProxy::ShowBtn(bool isShow) {
    Util::SetExpandActive(ItemGO.Get(), isShow);
}
