/*
 * Shows a short notice and closes it by timer. ShowTip fills in the text and opens the window;
 * Update then waits for closeTimer, triggers the closing animation and starts DelayClose, which
 * asks WindowMgr to close the window. The close button only completes the timer, so both ways out
 * run through Update.
 */
#include "window_framework/KestovMsgTipWindow.h"

#include "core/CoDelegator.h"
#include "core/Util.h"

namespace {
// Back to the default state of every layer, as after a fresh start.
void Restart(eng::Animator& a) {
    a.Rebind();
    // A Close trigger left from the previous showing could otherwise start the closing animation
    // at once.
    a.ResetTrigger("Close");
    const auto& ctl = a.controller();
    if (!ctl) return;
    for (size_t i = 0; i < ctl->layers.size(); ++i) {
        const eng::AnimLayer& layer = ctl->layers[i];
        if (layer.defaultState >= 0 && layer.defaultState < static_cast<int>(layer.states.size()))
            a.Play(layer.states[layer.defaultState].name, static_cast<int>(i), 0.0f);
    }
}
}  // namespace

void KestovMsgTipWindow::ShowTip(const std::string& titleStr, ObjArray objs) {
    if (KestovMsgTipWindow* w = Instance()) Util::SetTextFormat(w->txtTitle.Get(), titleStr, objs);
    WindowMgr::Instance().OpenWindow<KestovMsgTipWindow>();
}

void KestovMsgTipWindow::ShowNoAdTip() {
    ShowTip("No Ad Ready!", ObjArray{});
}

void KestovMsgTipWindow::InitCtrl() {
    txtTitle = Util::GetChildControl<eng::Text>(node(), "Root/imgBG/txtTitle");
    m_anim = Util::GetChildControl<eng::Animator>(node(), "Root/imgBG");
    btnClose = Util::GetChildControl<eng::Button>(node(), "Root/btnClose");
}

void KestovMsgTipWindow::OnPreOpen() {
    closeTimer.Reset();
}

void KestovMsgTipWindow::OnOpen() {
    if (eng::Animator* a = m_anim.Get()) Restart(*a);
    // A delayed close left from an earlier showing would otherwise close this one early.
    if (coDelay) {
        CoDelegator::StopCoroutineEx(coDelay);
        coDelay = {};
    }
}

void KestovMsgTipWindow::InitMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.AddListener<&KestovMsgTipWindow::OnCloseClick>(this);
}

void KestovMsgTipWindow::ClearMsg() {
    if (eng::Button* b = btnClose.Get())
        b->onClick.RemoveListener<&KestovMsgTipWindow::OnCloseClick>(this);
}

bool KestovMsgTipWindow::closePending() const {
    return coDelay && eng::Engine::Get().routines().IsRunning(coDelay);
}

void KestovMsgTipWindow::Update() {
    // While a close is pending the timer is not ticked, so the trigger and the coroutine are not
    // started again.
    if (closePending() || closeTimer.Tick() == 0) return;
    if (eng::Animator* a = m_anim.Get()) a->SetTrigger("Close");
    coDelay = CoDelegator::Coroutine(DelayClose());
}

eng::Routine KestovMsgTipWindow::DelayClose() {
    // The window may be destroyed during the wait, so it is reached through a handle afterwards.
    eng::Handle<KestovMsgTipWindow> self(this);
    co_await eng::WaitSeconds{kCloseAnimTime};
    if (!self) co_return;
    WindowMgr::Instance().CloseWindow<KestovMsgTipWindow>();
    self->coDelay = {};
}

void KestovMsgTipWindow::OnCloseClick() {
    if (!closePending()) closeTimer.Complete();
}
