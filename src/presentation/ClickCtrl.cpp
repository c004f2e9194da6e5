/*
 * Turns pointer events on the touch area into bus messages: press, drag and release are passed on,
 * and a release without a drag also asks for the click speed-up. The isDrag flag carries that
 * decision from one handler to the next. Listeners live from enable to disable.
 * PlaceBeneathWindows moves the area into the lowest UI layer and keeps a single one there.
 */
#include "presentation/ClickCtrl.h"

#include "core/Send.h"
#include "core/Util.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "window_framework/UIRootTwoD.h"
#include "window_framework/WindowMgr.h"

void ClickCtrl::Awake() {
    imgCtrl = node()->GetComponent<eng::EventTrigger>();
}

void ClickCtrl::OnEnable() {
    eng::EventTrigger* trigger = imgCtrl.Get();
    Util::AddListener<&ClickCtrl::OnPointDown>(trigger, eng::EventTriggerType::PointerDown, this);
    Util::AddListener<&ClickCtrl::OnPointUp>(trigger, eng::EventTriggerType::PointerUp, this);
    Util::AddListener<&ClickCtrl::OnDrag>(trigger, eng::EventTriggerType::Drag, this);
}

// Mirrors OnEnable entry by entry; a listener left out here would be added a second time on the
// next enable.
void ClickCtrl::OnDisable() {
    eng::EventTrigger* trigger = imgCtrl.Get();
    Util::RemoveListener<&ClickCtrl::OnPointDown>(trigger, eng::EventTriggerType::PointerDown,
                                                  this);
    Util::RemoveListener<&ClickCtrl::OnPointUp>(trigger, eng::EventTriggerType::PointerUp, this);
    Util::RemoveListener<&ClickCtrl::OnDrag>(trigger, eng::EventTriggerType::Drag, this);
}

void ClickCtrl::OnPointDown(eng::PointerEventData& e) {
    isDrag = false;
    Send::SendMsg(SendType::CtrlDown, ObjArray{&e});
}

void ClickCtrl::OnDrag(eng::PointerEventData& e) {
    isDrag = true;
    Send::SendMsg(SendType::CtrlDrag, ObjArray{&e});
}

void ClickCtrl::OnPointUp(eng::PointerEventData& e) {
    // The flag has to be read before it is reset.
    if (!isDrag) Send::SendMsg(SendType::OpenClickSpeedUp);
    isDrag = false;
    Send::SendMsg(SendType::CtrlUp, ObjArray{&e});
}

ClickCtrl* ClickCtrl::PlaceBeneathWindows(eng::Node* area) {
    auto* ctrl = area ? area->GetComponent<ClickCtrl>() : nullptr;
    if (!ctrl) {
        eng::Log::Error(std::string("touch area: the HUD has no ") + kNodeName +
                        " node with a ClickCtrl");
        return nullptr;
    }
    UIRootTwoD* root = EnsureUIRoot();
    eng::Canvas* lowest = root ? root->CanvasFor(WindowType::Normal) : nullptr;
    if (!lowest) return nullptr;  // the window framework has logged why
    eng::Node* layer = lowest->node();
    // An area that already sits in the layer is not its own rival and is just moved to the front
    // of the order again.
    if (eng::Node* there = layer->Find(kNodeName); there && there != area)
        if (auto* kept = there->GetComponent<ClickCtrl>()) {
            // The passed area goes together with its ClickCtrl, so callers must continue with the
            // returned pointer.
            eng::Destroy(area);
            return kept;
        }
    area->SetParent(layer, false);
    // Windows open on top of it: they are added after it and raised on open.
    area->SetAsFirstSibling();
    return ctrl;
}
