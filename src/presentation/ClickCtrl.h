#pragma once
// The touch area of the world: presses, drags and releases on it move the
// camera, and a tap (a release with no drag since the press) asks the world
// for its click speed-up. It sits under every window, so a tap on a button
// never reaches the world.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Widgets.h"

class ClickCtrl : public eng::Component {
    ENG_COMPONENT(ClickCtrl)

    eng::Handle<eng::EventTrigger> imgCtrl;
    bool isDrag = false;

    void OnPointDown(eng::PointerEventData& e);
    void OnPointUp(eng::PointerEventData& e);
    void OnDrag(eng::PointerEventData& e);

    // The area's node in the HUD asset: a full-screen, invisible raycast
    // target with its pointer-event trigger.
    static constexpr const char* kNodeName = "ClickCtrl";
    // Moves the HUD's area to the lowest UI layer, beneath every window (the
    // HUD opens last, on top of the lists). When an area is there already it
    // stays, and `area` is dropped. Null (logged) when `area` carries no
    // ClickCtrl or there is no UI layer.
    static ClickCtrl* PlaceBeneathWindows(eng::Node* area);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
