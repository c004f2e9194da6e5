#pragma once
// Base of every window: the open / close lifecycle and its hooks.
//
// Hook order for one window object: [creation: InitCtrl] -> OnPreOpen ->
// InitMsg -> (visible) -> OnOpen -> ... -> ClearMsg -> OnPreClose -> OnClose.
// A window's registration name is its class name, the one ENG_COMPONENT gives
// it (TypeName()), so the asset's component type and the name agree.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "window_framework/WindowInfo.h"

class MaskItemView;

class BaseWindow : public eng::Component {
  public:
    BaseWindow() = default;
    // Copies of a window asset start closed, without a catcher or a mask.
    BaseWindow(const BaseWindow& o) : eng::Component(o) {}

    eng::Handle<eng::Node> emptyClose;
    std::shared_ptr<MaskItemView> mask;  // lent from WindowMgr's pool
    eng::Handle<WindowInfo> m_windowInfo;
    bool hasOpen = false;
    eng::Tween tweener;
    eng::Handle<eng::CanvasGroup> canvasGroup;

    // The sibling WindowInfo (one with the defaults is added, with an error, when the asset lacks
    // it).
    WindowInfo* windowInfo();
    void DoOpen();
    void DoClose(bool needPlay);
    // Asks the window manager to close the window registered under this class's name.
    virtual void CloseWindow();

  protected:
    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    // Overrides call the base: it returns the mask and hides the window.
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}

    // The creation step (the asset is stored active, so it runs when instantiated).
    void Awake() override;

  private:
    void AddClose();
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
};
