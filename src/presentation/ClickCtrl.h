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

    // The area's own asset: a full-screen, invisible raycast target with its
    // pointer-event trigger (what the HUD window will carry as its bottom child).
    static constexpr const char* kAssetName = "ClickCtrl";
    // Puts the area on the lowest UI layer, beneath every window; the one
    // already there when called again. Null (logged) without the asset.
    static ClickCtrl* CreateTouchArea();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
