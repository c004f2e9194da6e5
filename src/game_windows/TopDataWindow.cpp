/*
 * Fills the top strip of the HUD from the wallet and the world, then keeps it current through
 * messages. InitCtrl looks up the controls, OnOpen draws the values once, and after that the
 * handlers registered in InitMsg redraw just their own part. ClearMsg undoes what InitMsg
 * attached. The gold, diamond and income handlers read fresh values from CurrencyMgr and WorldMgr
 * and ignore the payload; the badge and coin handlers take theirs from the ObjArray.
 */
#include "game_windows/TopDataWindow.h"

#include "core/AmountText.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "data/ObjectPool.h"
#include "economy/CurrencyMgr.h"
#include "game_windows/SettingWindow.h"
#include "presentation/FxCoinProxy.h"
#include "window_framework/UIRootTwoD.h"
#include "world/WorldMgr.h"

void TopDataWindow::InitCtrl() {
    txtGold = Util::GetChildControl<eng::Text>(node(), GOLD_TEXT_PATH);
    imgGold = Util::GetChildControl<eng::Image>(node(), GOLD_IMAGE_PATH);
    txtDiamond = Util::GetChildControl<eng::Text>(node(), DIAMOND_TEXT_PATH);
    imgDiamond = Util::GetChildControl<eng::Image>(node(), DIAMOND_IMAGE_PATH);
    txtIncome = Util::GetChildControl<eng::Text>(node(), INCOME_TEXT_PATH);
    txtBoostMul = Util::GetChildControl<eng::Text>(node(), MUL_TEXT_PATH);
    btnSetting = Util::GetChildControl<eng::Button>(node(), SETTING_BUTTON_PATH);
}

void TopDataWindow::OnOpen() {
    RefreshGold();
    RefreshIncome();
    // The badge belongs to a running double income (none when the HUD first opens).
    if (eng::Text* t = txtBoostMul.Get())
        Util::SetExpandActive(t->node(), WorldMgr::Instance().DoubleIncomeOpen());
}

void TopDataWindow::InitMsg() {
    // Dropping old subscriptions first keeps a repeated call from making a message arrive twice.
    msgs_.Clear();
    msgs_.Add<&TopDataWindow::OnGoldChange>(SendType::GoldChange, this);
    // Diamonds have a message of their own; the same refresh shows them.
    msgs_.Add<&TopDataWindow::OnGoldChange>(SendType::DiamondChange, this);
    msgs_.Add<&TopDataWindow::OnShowFlyEffect>(SendType::ShowFlyEffect, this);
    msgs_.Add<&TopDataWindow::OnDoubleIncomOpen>(SendType::OpenDoubleIncome, this);
    msgs_.Add<&TopDataWindow::OnRefreshIncome>(SendType::RefreshIncomeText, this);
    if (eng::Button* b = btnSetting.Get())
        b->onClick.AddListener<&TopDataWindow::OnSettingClick>(this);
}

void TopDataWindow::ClearMsg() {
    msgs_.Clear();
    if (eng::Button* b = btnSetting.Get())
        b->onClick.RemoveListener<&TopDataWindow::OnSettingClick>(this);
}

void TopDataWindow::OnSettingClick() {
    WindowMgr::Instance().OpenWindow<SettingWindow>();
}

void TopDataWindow::RefreshGold() {
    const CurrencyMgr& wallet = CurrencyMgr::Instance();
    AmountText::Set(txtGold.Get(), wallet.Gold());
    AmountText::Set(txtDiamond.Get(), wallet.Diamond());
}

void TopDataWindow::RefreshIncome() {
    AmountText::Set(txtIncome.Get(), WorldMgr::Instance().PerSecondIncome(), "+$", "/s");
}

void TopDataWindow::OnGoldChange(ObjArray&) {
    RefreshGold();
}

void TopDataWindow::OnRefreshIncome(ObjArray&) {
    RefreshIncome();
}

void TopDataWindow::OnDoubleIncomOpen(ObjArray& objs) {
    // Takes the state from the message; OnOpen asks WorldMgr instead, since it has no message to
    // read.
    if (eng::Text* t = txtBoostMul.Get()) Util::SetExpandActive(t->node(), Arg<bool>(objs, 0));
}

void TopDataWindow::OnShowFlyEffect(ObjArray& objs) {
    // Without the gold image the coins head for the world origin.
    const glm::vec3 target = imgGold ? imgGold->node()->position() : glm::vec3(0.0f);
    ShowFlyEffect(Arg<glm::vec3>(objs, 1), target, Arg<int>(objs, 2), FLY_ICON);
}

void TopDataWindow::ShowFlyEffect(const glm::vec3& start, const glm::vec3& final, int count,
                                  const std::string& iconStr) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    // Without a root canvas the coins keep the parent they already have.
    eng::Canvas* layer = root ? root->systemCanvas.Get() : nullptr;
    for (int i = 0; i < count; ++i) {
        eng::Node* go = ObjectPool::Instance().Get(FLY_FOLDER, FLY_NAME, false);
        // An empty result ends the whole burst: coins already spawned fly on, the rest are
        // dropped. With a count of zero or less the loop body never runs.
        if (!go) return;
        // A pooled node may still carry the component from an earlier flight, so it is added only
        // where missing.
        FxCoinProxy* coin = Util::AddMissingComponent<FxCoinProxy>(go);
        // Above every window, wherever the coins come from.
        if (layer) go->SetParent(layer->node(), true);
        coin->SetData(iconStr);
        coin->Spawn(start, final, FLY_RADIUS, FLY_SIZE);
    }
}
