/*
 * Lays out the prize wheel from SpinMgr's table, runs a spin and pays its prize. A tap on the spin
 * button leads through a rewarded advert to StartSpin, which draws the winning index before
 * anything moves and then turns the wheel to it; the end of that turn calls Finish, which pays.
 * The tween handle doubles as the state: while it is active, no second spin starts. StartSpin
 * works from the rows and angles held by the segments, so RefreshList has to run before it.
 */
#include "game_windows/SpinWindow.h"

#include <glm/vec3.hpp>
#include <string>

#include "ads_analytics/MyAdManager.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyType.h"
#include "economy/SpinMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "window_framework/KestovMsgTipWindow.h"
#include "window_framework/WindowControls.h"

void RegisterSpinWindow() {
    eng::ComponentRegistry::Get().Register<SpinWindow>();
    WindowControls::Declare("SpinWindow", {{SpinWindow::CLOSE_PATH, "Button"},
                                           {SpinWindow::SPIN_PATH, "Button"},
                                           {SpinWindow::TEXT_PATH, "Text"},
                                           {SpinWindow::WHEEL_PATH, ""},
                                           {SpinWindow::PRIZE_PATH, "Text"}});
}

void SpinWindow::InitCtrl() {
    btnClose = Util::GetChildControl<eng::Button>(node(), CLOSE_PATH);
    btnSpin = Util::GetChildControl<eng::Button>(node(), SPIN_PATH);
    textSpin = Util::GetChildControl<eng::Text>(node(), TEXT_PATH);
    txtPrize = Util::GetChildControl<eng::Text>(node(), PRIZE_PATH);
    spinParent = node()->Find(WHEEL_PATH);
    // Emptied first, so that a repeated call does not double the segments. They follow the order
    // of the wheel's children, which is how child i comes to show row i of the table.
    viewList.clear();
    if (eng::Node* wheel = spinParent.Get())
        for (const auto& child : wheel->children())
            if (child->IsAlive()) viewList.push_back(std::make_unique<SpinView>(child.get()));
}

void SpinWindow::OnPreOpen() {
    RefreshList();
    // The last prize stays on show only while its coins fly.
    if (!IsSpinning())
        if (eng::Text* t = txtPrize.Get()) Util::SetExpandActive(t->node(), false);
}

void SpinWindow::InitMsg() {
    if (eng::Button* b = btnClose.Get()) b->onClick.AddListener<&SpinWindow::OnCloseClick>(this);
    if (eng::Button* b = btnSpin.Get()) b->onClick.AddListener<&SpinWindow::OnSpinClick>(this);
}

// Each removal names the same method and object as its AddListener in InitMsg; a listener added
// there needs its partner here.
void SpinWindow::ClearMsg() {
    if (eng::Button* b = btnClose.Get()) b->onClick.RemoveListener<&SpinWindow::OnCloseClick>(this);
    if (eng::Button* b = btnSpin.Get()) b->onClick.RemoveListener<&SpinWindow::OnSpinClick>(this);
}

void SpinWindow::RefreshList() {
    const auto& infos = SpinMgr::Instance().infoList;
    const int n = static_cast<int>(infos.size());
    // The step is negative: 8 rows give -45 degrees, so row 2 sits at -90. An empty table gives 0
    // instead of a division by zero, and every segment is then cleared.
    const float step = n > 0 ? -360.0f / static_cast<float>(n) : 0.0f;
    for (size_t i = 0; i < viewList.size(); ++i) {
        SpinView& view = *viewList[i];
        if (static_cast<int>(i) < n) {
            // The segment is handed the address of the row inside infoList, so that list must keep
            // its rows in place while the wheel shows them.
            view.SetData(&infos[i], step * static_cast<float>(i));
            view.SetSlice(n);
        } else {
            view.Clear();
        }
    }
}

void SpinWindow::OnSpinClick() {
    if (IsSpinning()) return;
    if (MyAdManager::IsRewardADReady())
        MyAdManager::ShowRewardAD(AdType::Spin, [h = eng::Handle<SpinWindow>(this)] {
            if (SpinWindow* w = h.Get()) w->SuccessAD();
        });
    else
        KestovMsgTipWindow::ShowNoAdTip();
}

void SpinWindow::SuccessAD() {
    StartSpin();
}

void SpinWindow::StartSpin() {
    eng::Node* wheel = spinParent.Get();
    // Tested again although OnSpinClick did so, because time passes between the tap and the
    // advert's reward. Leaving here comes before the draw, so no index is drawn for a spin that
    // does not run.
    if (!wheel || IsSpinning()) return;
    const int index = SpinMgr::Instance().GetSpinIndex();
    eng::Log::Info("Get Spin: " + std::to_string(index));
    float target = 0.0f;
    for (const auto& view : viewList)
        if (view->spinInfo && view->spinInfo->refSpin && view->spinInfo->refSpin->Index == index)
            target = -view->angle;
    // The turn is added to the present rotation, so z is taken off first. With the wheel at 45 and
    // the segment at -90, the target is 90 and the turn 90 - 45 + 1080 = 1125; the wheel ends at
    // 1170, which is 90 again.
    const float z = wheel->localEulerAngles().z;
    if (eng::Text* t = txtPrize.Get()) Util::SetExpandActive(t->node(), false);
    if (eng::Button* b = btnSpin.Get()) b->SetInteractable(false);
    // The wheel is part of the window, so it keeps the window's clock: a speed
    // boost must not hurry it, nor a paused game freeze it.
    tweener = eng::DOLocalRotate(wheel, {0.0f, 0.0f, target - z + FULL_TURNS}, SPIN_TIME,
                                 eng::RotateMode::LocalAxisAdd)
                  .SetUpdate(true)
                  .OnComplete([h = eng::Handle<SpinWindow>(this), index] {
                      // The index travels with the callback, so the prize paid is the one drawn
                      // before the turn.
                      if (SpinWindow* w = h.Get()) w->Finish(index);
                  });
}

void SpinWindow::Finish(int index) {
    // Dropping the tween and freeing the button come before the early return below, so the wheel
    // can be spun again even when the index has no row.
    tweener = eng::Tween{};
    if (eng::Button* b = btnSpin.Get()) b->SetInteractable(true);
    const SpinInfo* info = SpinMgr::Instance().GetSpinInfo(index);
    if (!info) return;
    const double value = info->GetRewardValue();
    info->GetReward();
    const bool diamond = info->refSpin && info->refSpin->RewardType == RewardType::Diamond;
    if (eng::Text* t = txtPrize.Get()) {
        // Diamonds lose any fraction in the cast, so 3.9 would read "+3"; cash goes through ACNum
        // instead.
        t->SetText("+" + (diamond ? std::to_string(static_cast<long long>(value))
                                  : ToolMgr::Instance().ACNum(value)));
        Util::SetExpandActive(t->node(), true);
        t->node()->SetLocalScale(glm::vec3(0.4f));
        eng::DOScale(t->node(), 1.0f, 0.25f).SetEase(eng::Ease::OutBack).SetUpdate(true);
    }
    eng::Node* wheel = spinParent.Get();
    const glm::vec3 pos = wheel ? wheel->position() : node()->position();
    // A diamond prize sends the row's own Value as the last argument, cash the fixed COIN_ICONS.
    // refSpin needs no check here, since diamond is true only when it is set.
    if (diamond)
        Send::SendMsg(SendType::ShowFlyEffect,
                      ObjArray{CurrencyType::Diamond, pos, static_cast<int>(info->refSpin->Value)});
    else
        Send::SendMsg(SendType::ShowFlyEffect, ObjArray{CurrencyType::Cash, pos, COIN_ICONS});
}

void SpinWindow::OnCloseClick() {
    // A spin under way keeps turning and still pays.
    WindowMgr::Instance().CloseWindow<SpinWindow>();
}
