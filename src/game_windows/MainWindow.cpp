#include "game_windows/MainWindow.h"

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "data/ObjectPool.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "game_windows/FlyRewardClickProxy.h"
#include "game_windows/FlyRewardWindow.h"
#include "game_windows/TopDataWindow.h"
#include "game_windows/UnlockWindow.h"
#include "presentation/ClickCtrl.h"
#include "presentation/FlyMoneyProxy.h"
#include "window_framework/WindowControls.h"
#include "world/WorldMgr.h"

void MainWindow::InitCtrl() {
    btnDoubleIncome = Util::GetChildControl<eng::Button>(node(), DOUBLE_INCOME_PATH);
    flyMoneyRoot = node()->Find(FLY_MONEY_ROOT_PATH);
    flyRewardProxy = std::make_unique<FlyRewardProxy>(node()->Find(FLY_REWARD_PATH));
    topPanelProxy =
        std::make_unique<TopPanelProxy>(node()->Find(LEFT_PANEL_PATH), node()->Find(SPIN_PATH));
    // The HUD carries the world's touch area; it lies beneath every window.
    ClickCtrl::PlaceBeneathWindows(node()->Find(ClickCtrl::kNodeName));
}

void MainWindow::OnPreOpen() {
    // A ShowButton message may have hidden it during an earlier opening, so each opening starts
    // with it shown.
    topPanelProxy->ShowBtn(true);
}

void MainWindow::OnOpen() {
    topPanelProxy->OnOpen();
    flyRewardProxy->OnOpen();
}

void MainWindow::OnClose() {
    topPanelProxy->OnClose();
    flyRewardProxy->OnClose();
    BaseWindow::OnClose();
}

void MainWindow::InitMsg() {
    if (eng::Button* b = btnDoubleIncome.Get())
        b->onClick.AddListener<&MainWindow::OnIncomeClick>(this);
    // Cleared before adding, so running InitMsg twice does not leave each message handled twice.
    msgs_.Clear();
    msgs_.Add<&MainWindow::OnFlyRewardClick>(SendType::FlyRewardClick, this);
    msgs_.Add<&MainWindow::OnShowButton>(SendType::ShowButton, this);
    msgs_.Add<&MainWindow::OnOpenDoubleIncome>(SendType::OpenDoubleIncome, this);
}

void MainWindow::ClearMsg() {
    if (eng::Button* b = btnDoubleIncome.Get())
        b->onClick.RemoveListener<&MainWindow::OnIncomeClick>(this);
    msgs_.Clear();
}

void MainWindow::Update() {
    flyRewardProxy->Update();
    topPanelProxy->Update();
    if (WorldMgr::Instance().PerSecondIncome() == 0.0) return;
    if (UnlockWindow* unlock = UnlockWindow::Instance(); unlock && unlock->IsOpen()) return;
    if (showFlyTimer.period().count() != showFlyTime && showFlyTime > 0.0f)
        showFlyTimer = PopUpTimer(showFlyTime);
    for (int n = showFlyTimer.Tick(); n > 0; --n) ShowFlyMoney();
}

eng::PeriodicTimer MainWindow::PopUpTimer(float seconds) {
    eng::PeriodicTimer t(std::chrono::duration<float>(seconds), eng::TimeBase::Game,
                         eng::Overrun::Drop);
    t.SetPresentationOnly();
    return t;
}

void MainWindow::ShowFlyMoney() {
    // The pool can come back empty-handed, and then this popup is simply skipped.
    eng::Node* go = ObjectPool::Instance().Get(MONEY_FOLDER, MONEY_NAME, flyMoneyRoot.Get(), false);
    if (!go) return;
    flyMoneyGO = go;
    // Scatters the popups over a box, x from 0 to 200 and y from 150 to 200 in local units, so
    // that successive ones do not stack on one spot.
    go->SetLocalPosition({float(ToolMgr::Range(0, 200)), float(ToolMgr::Range(150, 200)), 0.0f});
    // A pooled object may already carry the proxy from an earlier use, so one is added only when
    // missing. The amount shown is the income at the moment of spawning.
    Util::AddMissingComponent<FlyMoneyProxy>(go)->Show(WorldMgr::Instance().PerSecondIncome());
}

void MainWindow::ShowIncomeButton(bool show) {
    if (eng::Button* b = btnDoubleIncome.Get()) Util::SetExpandActive(b->node(), show);
}

void MainWindow::OnIncomeClick() {
    ShowIncomeButton(false);
    OfferDoubleIncome();
    // Not cancelled on close: the button comes back whenever the HUD is shown next.
    if (incomeTimer_) incomeTimer_.Kill(false);
    // Brings the button back after incomeTime whether or not the offer was taken, except while
    // double income is running. The previous timer is killed first so that only the latest tap
    // counts, and the handle covers a HUD destroyed before the timer fires.
    incomeTimer_ = ToolMgr::Timer(incomeTime, [h = eng::Handle<MainWindow>(this)] {
        if (MainWindow* w = h.Get(); w && !WorldMgr::Instance().DoubleIncomeOpen())
            w->ShowIncomeButton(true);
    });
}

void MainWindow::OfferDoubleIncome() {
    // The amount is 0 because a DoubleIncome offer is paid by message and its reward is never
    // read.
    if (FlyRewardWindow* w = FlyRewardWindow::Instance())
        w->OpenWindow(FlyRewardType::DoubleIncome, 0.0);
}

void MainWindow::OnFlyRewardClick(ObjArray&) {
    flyRewardProxy->OnRewardClick();
}

void MainWindow::OnShowButton(ObjArray& objs) {
    topPanelProxy->ShowBtn(Arg<bool>(objs, 0));
}

void MainWindow::OnOpenDoubleIncome(ObjArray& objs) {
    // The button is the inverse of the effect: FlyRewardWindow sends true on a successful advert,
    // which hides it, and a false shows it again.
    ShowIncomeButton(!Arg<bool>(objs, 0));
}

void RegisterHudWindows() {
    auto& reg = eng::ComponentRegistry::Get();
    reg.Register<TopDataWindow>();
    // Both times are registered by name, so those strings have to stay in step with whatever data
    // sets them.
    reg.Register<MainWindow>()
        .Member<MainWindow>("showFlyTime", &MainWindow::showFlyTime)
        .Member<MainWindow>("incomeTime", &MainWindow::incomeTime);
    // The flying bonus reports taps on its collider and opens its offer.
    reg.Register<FlyRewardClickProxy>();
    RegisterFlyRewardWindow();
    WindowControls::Declare("TopDataWindow", {{TopDataWindow::GOLD_TEXT_PATH, "Text"},
                                              {TopDataWindow::GOLD_IMAGE_PATH, "Image"},
                                              {TopDataWindow::DIAMOND_TEXT_PATH, "Text"},
                                              {TopDataWindow::DIAMOND_IMAGE_PATH, "Image"},
                                              {TopDataWindow::INCOME_TEXT_PATH, "Text"},
                                              {TopDataWindow::MUL_TEXT_PATH, "Text"}});
    // Besides the paths InitCtrl looks up, this lists children by literal path that no code here
    // touches; renaming one in the layout means changing its string here.
    WindowControls::Declare("MainWindow", {{ClickCtrl::kNodeName, "ClickCtrl"},
                                           {MainWindow::DOUBLE_INCOME_PATH, "Button"},
                                           {MainWindow::FLY_MONEY_ROOT_PATH, ""},
                                           {MainWindow::FLY_REWARD_PATH, ""},
                                           {MainWindow::LEFT_PANEL_PATH, ""},
                                           {"Root/LeftPanel/Tip", "GridLayoutGroup"},
                                           {"Root/LeftPanel/Tip/tip/BtnInformation", "Button"},
                                           {"Root/LeftPanel/Tip/tip/BtnInformation/Image", "Image"},
                                           {MainWindow::SPIN_PATH, "Button"},
                                           {"Root/LeftPanel/AdTime", "GridLayoutGroup"},
                                           {"Root/LeftPanel/AdTime/DoubleIncome/Icon", "Image"},
                                           {"Root/LeftPanel/AdTime/DoubleIncome/Text", "Text"},
                                           {"Root/LeftPanel/AdTime/DoubleSpeed/Icon", "Image"},
                                           {"Root/LeftPanel/AdTime/DoubleSpeed/Text", "Text"}});
}
