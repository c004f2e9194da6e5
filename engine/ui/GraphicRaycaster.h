#pragma once
// Hit tests the graphics of one canvas; and hit tests colliders seen by a camera.

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace eng {

class Canvas;
class Graphic;

class GraphicRaycaster : public Component, public BaseRaycaster {
    ENG_COMPONENT(GraphicRaycaster)

    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster& o)
        : Component(o), ignoreReversedGraphics(o.ignoreReversedGraphics) {}

    bool ignoreReversedGraphics = true;

    Canvas* canvas() const;
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    // Screen canvases: the canvas's camera (the UI camera unless set).
    const IEventCamera* eventCamera() override;
    bool raycasterActive() const override { return isActiveAndEnabled(); }
    int sortOrderPriority() override;
    int renderOrderPriority() override;
    BaseRaycaster* rootRaycaster() override;

    // The standard test of one graphic: a raycast target, listed, not culled,
    // the ray inside its rectangle, not beyond the far plane, and its own filters.
    static bool HitsGraphic(const Graphic& g, const IEventCamera* cam, const Ray& ray);

  protected:
    // Fills `hits` with the graphics the ray hits, front first. The standard
    // tester reports all of them, greatest depth first.
    virtual void CollectHits(const IEventCamera* cam, const Ray& ray,
                             const std::vector<Graphic*>& graphics, std::vector<Graphic*>& hits);

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::vector<Graphic*> graphics_;
    std::vector<Graphic*> hits_;
};

// Reports the nearest collider under a camera's pointer ray (taps on 3D objects).
class PhysicsRaycaster : public Component, public BaseRaycaster {
    ENG_COMPONENT(PhysicsRaycaster)

    PhysicsRaycaster() = default;
    PhysicsRaycaster(const PhysicsRaycaster& o)
        : Component(o),
          camera(o.camera),
          eventMask(o.eventMask),
          maxDistance(o.maxDistance),
          underThisNodeOnly(o.underThisNodeOnly) {}

    // The camera the rays start from; unset: the camera on this node, else the UI camera.
    const IEventCamera* camera = nullptr;
    // Layers whose colliders count.
    unsigned eventMask = ~0u;
    float maxDistance = 0.0f;  // 0: the camera's far plane
    // Only colliders at or under this node count: a UI root's rays need not
    // walk the whole world on every pointer event.
    bool underThisNodeOnly = false;

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    const IEventCamera* eventCamera() override;
    bool raycasterActive() const override { return isActiveAndEnabled(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
