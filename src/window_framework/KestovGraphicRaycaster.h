#pragma once
// The hit tester of the UI canvases: like the standard one, but nothing in
// the scene blocks UI hits, the event camera is remembered, and at most the
// top-most graphic of its canvas is reported, so a tap reaches only what is on top.

#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"

class KestovGraphicRaycaster : public eng::GraphicRaycaster {
    ENG_COMPONENT(KestovGraphicRaycaster)

    KestovGraphicRaycaster() = default;
    KestovGraphicRaycaster(const KestovGraphicRaycaster& o)
        : eng::GraphicRaycaster(o), TargetCamera(o.TargetCamera) {}

    // The event camera; the standard one is taken once and kept when empty.
    const eng::IEventCamera* TargetCamera = nullptr;
    eng::Handle<eng::Canvas> canvas;
    std::vector<eng::Graphic*> m_RaycastResults;

    const eng::IEventCamera* eventCamera() override;

  protected:
    void Awake() override;
    void CollectHits(const eng::IEventCamera* cam, const eng::Ray& ray,
                     const std::vector<eng::Graphic*>& graphics,
                     std::vector<eng::Graphic*>& hits) override;
};
