#pragma once
// A one-line notice that closes itself: shown for 1.5 s, then its "Close"
// animation plays for 0.5 s and the window closes. Its close button skips
// the wait.

#include <chrono>
#include <string>

#include "core/BroadcastCallBack.h"
#include "engine/anim/Animator.h"
#include "engine/time/PeriodicTimer.h"
#include "engine/time/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "window_framework/BaseWindowWrapper.h"

class KestovMsgTipWindow : public BaseWindowWrapper<KestovMsgTipWindow> {
    ENG_COMPONENT(KestovMsgTipWindow)

    KestovMsgTipWindow() = default;
    KestovMsgTipWindow(const KestovMsgTipWindow& o) : BaseWindowWrapper(o) {}

    eng::Handle<eng::Text> txtTitle;
    eng::Handle<eng::Animator> m_anim;
    eng::Handle<eng::Button> btnClose;
    // Game time: a sped-up game shows its notices for less long.
    eng::PeriodicTimer closeTimer{std::chrono::milliseconds(1500), eng::TimeBase::Game,
                                  eng::Overrun::Drop};
    eng::RoutineHandle coDelay;

    // The key's text formatted with `objs`, then open (an open notice keeps counting).
    static void ShowTip(const std::string& titleStr, ObjArray objs);
    static void ShowNoAdTip();

    void OnCloseClick();
    bool closePending() const;

    static constexpr float kCloseAnimTime = 0.5f;

  protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Update() override;

  private:
    eng::Routine DelayClose();
};
