#pragma once
// On the flying bonus's collider: a finger going down on it is a tap on the
// bonus (it flies, so waiting for the release would miss it too often).

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

class FlyRewardClickProxy : public eng::Component, public eng::IPointerDownHandler {
    ENG_COMPONENT(FlyRewardClickProxy)

    void OnPointerDown(eng::PointerEventData& e) override;
};
