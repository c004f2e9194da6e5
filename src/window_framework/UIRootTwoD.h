#pragma once
// The UI root: four layer canvases the windows are sorted into. Survives scene loads.

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "window_framework/WindowType.h"

class UIRootTwoD : public eng::Component {
    ENG_COMPONENT(UIRootTwoD)

    static UIRootTwoD* Instance() { return instance_.Get(); }

    eng::Handle<eng::Canvas> normalCanvas;
    eng::Handle<eng::Canvas> modalCanvas;
    eng::Handle<eng::Canvas> tipCanvas;
    eng::Handle<eng::Canvas> systemCanvas;

    // Moves the window node under its layer's canvas, keeping its local layout.
    void SortWindow(eng::Node* winTransform, WindowType winType);
    eng::Canvas* CanvasFor(WindowType winType) const;

    // The asset the window manager loads when no root exists yet.
    static constexpr const char* kAssetPath = "ui/UIRoot";

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static inline eng::Handle<UIRootTwoD> instance_;
};
