#pragma once
// The loading screen: the logo and a bar that follows the scene load
// (LoadingProgress). Leaving the loading state fills the bar, holds the
// screen a moment and fades it out, so the game appears from under it; taps
// pass through it meanwhile.

#include "core/Send.h"
#include "engine/ui/Graphic.h"
#include "window_framework/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
    ENG_COMPONENT(LoadingWindow)

    LoadingWindow() = default;
    LoadingWindow(const LoadingWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* FILL_PATH = "Root/Bar/Fill";
    // Seconds the full bar stays, then the fade, counted from the frame after
    // the close: the start-up's own long frame must not eat them.
    static constexpr float HOLD_TIME = 0.4f;
    static constexpr float FADE_TIME = 0.4f;

    eng::Handle<eng::Image> imgFill;

    // 0..1, as the bar shows it.
    float Progress() const;
    // [0] float progress, below 1 while the load runs.
    void OnLoadingProgress(ObjArray& objs);

  protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnPreClose() override { SetProgress(1.0f); }
    // Hidden once the fade is over.
    void OnClose() override;
    void Update() override;
    void InitMsg() override;
    void ClearMsg() override { msgs_.Clear(); }

  private:
    void SetProgress(float p);
    void SetAlpha(float a);
    bool leaving_ = false;
    float leaveTime_ = -1.0f;  // since the frame after the close; below 0 on that frame
    MsgConnections msgs_;
};
