/*
 * Keeps a single UI root and hangs each window under the canvas of its layer. Awake finds the four
 * layer canvases by node name, so sorting works only after the root has woken.
 */
#include "window_framework/UIRootTwoD.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace {
eng::Canvas* LayerCanvas(eng::Node* root, const char* name) {
    eng::Node* n = root->Find(name);
    return n ? n->GetComponent<eng::Canvas>() : nullptr;
}
}  // namespace

void UIRootTwoD::Awake() {
    if (instance_) {
        eng::Log::Info(" UIRoot2D Already Awaked !!! ");
        // Reads as gone at once; freed at the end of the frame (we are inside its wake-up).
        eng::Destroy(node());
        // A duplicate stops here with its canvases empty and instance_ still pointing at the first
        // root.
        return;
    }
    instance_ = this;
    eng::Node* n = node();
    normalCanvas = LayerCanvas(n, "NormalPanel");
    modalCanvas = LayerCanvas(n, "ModalPanel");
    tipCanvas = LayerCanvas(n, "TipsPanel");
    systemCanvas = LayerCanvas(n, "SystemPanel");
    // Only a root node can move to the persistent scene.
    if (!n->parent()) eng::Engine::Get().scenes().DontDestroyOnLoad(n);
}

void UIRootTwoD::OnDestroy() {
    // A destroyed duplicate also comes through here and must not clear the live root.
    if (instance_.Get() == this) instance_.Reset();
}

eng::Canvas* UIRootTwoD::CanvasFor(WindowType winType) const {
    switch (winType) {
        case WindowType::Normal:
            return normalCanvas.Get();
        case WindowType::Modal:
            return modalCanvas.Get();
        case WindowType::Tips:
            return tipCanvas.Get();
        case WindowType::System:
            return systemCanvas.Get();
    }
    return nullptr;
}

void UIRootTwoD::SortWindow(eng::Node* winTransform, WindowType winType) {
    eng::Canvas* c = CanvasFor(winType);
    // Without a canvas for the layer the window stays under its current parent.
    if (!winTransform || !c) return;
    winTransform->SetParent(c->node(), false);
}
