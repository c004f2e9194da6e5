#pragma once
// The loading screen: the logo and a bar that follows the scene load
// (LoadingProgress). Leaving the loading state closes it with a fade, the
// bar full, so the game appears from under it.

#include "core/Send.h"
#include "engine/ui/Graphic.h"
#include "window_framework/BaseWindowWrapper.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
    ENG_COMPONENT(LoadingWindow)

    LoadingWindow() = default;
    LoadingWindow(const LoadingWindow& o) : BaseWindowWrapper(o) {}

    static constexpr const char* FILL_PATH = "Root/Bar/Fill";

    eng::Handle<eng::Image> imgFill;

    // 0..1, as the bar shows it.
    float Progress() const;
    // [0] float progress, below 1 while the load runs.
    void OnLoadingProgress(ObjArray& objs);

  protected:
    void InitCtrl() override;
    void OnPreOpen() override { SetProgress(0.0f); }
    void OnPreClose() override { SetProgress(1.0f); }
    void InitMsg() override;
    void ClearMsg() override { msgs_.Clear(); }

  private:
    void SetProgress(float p);
    MsgConnections msgs_;
};
