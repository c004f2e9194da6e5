#include "game_windows/TopDataWindow.h"

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "data/ObjectPool.h"
#include "economy/CurrencyMgr.h"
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
}

void TopDataWindow::OnOpen() {
    RefreshGold();
    RefreshIncome();
    // The badge belongs to a running double income (none when the HUD first opens).
    if (eng::Text* t = txtBoostMul.Get())
        Util::SetExpandActive(t->node(), WorldMgr::Instance().DoubleIncomeOpen());
}

void TopDataWindow::InitMsg() {
    msgs_.Clear();
    msgs_.Add<&TopDataWindow::OnGoldChange>(SendType::GoldChange, this);
    // Diamonds have a message of their own; the same refresh shows them.
    msgs_.Add<&TopDataWindow::OnGoldChange>(SendType::DiamondChange, this);
    msgs_.Add<&TopDataWindow::OnShowFlyEffect>(SendType::ShowFlyEffect, this);
    msgs_.Add<&TopDataWindow::OnDoubleIncomOpen>(SendType::OpenDoubleIncome, this);
    msgs_.Add<&TopDataWindow::OnRefreshIncome>(SendType::RefreshIncomeText, this);
}

void TopDataWindow::RefreshGold() {
    const CurrencyMgr& wallet = CurrencyMgr::Instance();
    const ToolMgr& tool = ToolMgr::Instance();
    if (eng::Text* t = txtGold.Get()) t->SetText(tool.ACNum(wallet.Gold(), false, 3));
    if (eng::Text* t = txtDiamond.Get()) t->SetText(tool.ACNum(wallet.Diamond(), false, 3));
}

void TopDataWindow::RefreshIncome() {
    if (eng::Text* t = txtIncome.Get())
        t->SetText("+$" +
                   ToolMgr::Instance().ACNum(WorldMgr::Instance().PerSecondIncome(), false, 3) +
                   "/s");
}

void TopDataWindow::OnGoldChange(ObjArray&) {
    RefreshGold();
}

void TopDataWindow::OnRefreshIncome(ObjArray&) {
    RefreshIncome();
}

void TopDataWindow::OnDoubleIncomOpen(ObjArray& objs) {
    if (eng::Text* t = txtBoostMul.Get()) Util::SetExpandActive(t->node(), Arg<bool>(objs, 0));
}

void TopDataWindow::OnShowFlyEffect(ObjArray& objs) {
    const glm::vec3 target = imgGold ? imgGold->node()->position() : glm::vec3(0.0f);
    ShowFlyEffect(Arg<glm::vec3>(objs, 1), target, Arg<int>(objs, 2), FLY_ICON);
}

void TopDataWindow::ShowFlyEffect(const glm::vec3& start, const glm::vec3& final, int count,
                                  const std::string& iconStr) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    eng::Canvas* layer = root ? root->systemCanvas.Get() : nullptr;
    for (int i = 0; i < count; ++i) {
        eng::Node* go = ObjectPool::Instance().Get(FLY_FOLDER, FLY_NAME, false);
        if (!go) return;
        FxCoinProxy* coin = Util::AddMissingComponent<FxCoinProxy>(go);
        // Above every window, wherever the coins come from.
        if (layer) go->SetParent(layer->node(), true);
        coin->SetData(iconStr);
        coin->Spawn(start, final, FLY_RADIUS, FLY_SIZE);
    }
}
