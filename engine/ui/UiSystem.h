#pragma once
// UI space and the per-engine UI service.
//
// Canvases are laid out in design units: 750 wide, and 1334 tall or taller.
// The design area is fitted whole into the screen and centred: a screen
// taller than the design's aspect gives the canvas more height, a wider one
// (a desktop window) leaves bands at the sides where only the world shows,
// so nothing of the design is ever cut off. A root canvas sits in world
// space in front of the orthographic UI camera: design unit = 0.01 world
// units, screen centre at (0, 0), canvas plane at z = 100. "Canvas space" is
// the root canvas's local space, i.e. design units from the screen centre, y up.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/anim/Physics.h"  // eng::Ray
#include "engine/core/Object.h"

namespace eng {

class Canvas;
class RectTransform;

namespace ui {
inline constexpr float kDesignWidth = 750.0f;
inline constexpr float kDesignHeight = 1334.0f;
inline constexpr float kWorldPerDesign = 0.01f;
inline constexpr float kCanvasPlaneZ = 100.0f;

// Screen pixels per design unit when `design` is fitted whole into `screen`.
float FitScale(glm::vec2 screen, glm::vec2 design = {kDesignWidth, kDesignHeight});
// The canvas of that fit in design units: the design width, and the screen's
// height at that scale (never less than the design height).
glm::vec2 FitCanvasSize(glm::vec2 screen, glm::vec2 design = {kDesignWidth, kDesignHeight});
}  // namespace ui

// Anything that can turn a screen point into a ray: the UI camera below, and
// the world cameras of the renderer.
class IEventCamera {
  public:
    virtual ~IEventCamera() = default;
    // Screen pixels, origin top-left, y down.
    virtual Ray ScreenPointToRay(glm::vec2 screenPx, glm::vec2 screenSize) const = 0;
    virtual glm::vec3 forward() const = 0;
    virtual float farClipPlane() const = 0;
    // Draw order: cameras drawn later sit on top and get pointer events first.
    virtual float depth() const = 0;
};

// A component that looks at the world through an event camera: the
// renderer's cameras. Hit testing finds it on a raycaster's node without
// knowing the renderer, which sits above the UI.
class IEventCameraSource {
  public:
    virtual ~IEventCameraSource() = default;
    virtual const IEventCamera& eventCamera() const = 0;
    // Layers it sees; colliders on other layers are not hit through it.
    virtual unsigned eventCullingMask() const = 0;
};

// The orthographic camera the canvases are drawn by (looks along +z from z = 0).
class UiCamera : public IEventCamera {
  public:
    Ray ScreenPointToRay(glm::vec2 screenPx, glm::vec2 screenSize) const override;
    glm::vec3 forward() const override { return {0.0f, 0.0f, 1.0f}; }
    float farClipPlane() const override { return farClip; }
    float depth() const override { return cameraDepth; }

    float farClip = 1000.0f;
    float cameraDepth = 10.0f;
};

class UiSystem {
  public:
    UiSystem();
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The service of the current engine, made on first use.
    static UiSystem& Get();
    static UiSystem* TryGet();

    // Pixels of the drawable area. Root canvases re-fit at once.
    void SetScreenSize(glm::vec2 pixels);
    glm::vec2 screenSize() const { return screen_; }

    // Design units of the root canvas: ui::FitCanvasSize of the screen.
    glm::vec2 canvasSize() const;
    // Screen pixels per design unit (ui::FitScale).
    float scaleFactor() const;
    // Screen pixel (top-left origin, y down) to canvas space and back; the
    // canvas centre is the screen centre whatever the aspect.
    glm::vec2 ScreenToCanvas(glm::vec2 px) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const;
    glm::vec3 CanvasToWorld(glm::vec2 canvas) const {
        return {canvas.x * ui::kWorldPerDesign, canvas.y * ui::kWorldPerDesign, ui::kCanvasPlaneZ};
    }

    UiCamera& uiCamera() { return uiCamera_; }

    // Canvases in enable order.
    const std::vector<Handle<Canvas>>& canvases() const { return canvases_; }
    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);

    // Before drawing: pending layout rebuilds. Runs every frame after LateUpdate.
    void PrepareFrame();

    // Screen size given to root canvases that have no scaler.
    glm::vec2 referenceResolution{ui::kDesignWidth, ui::kDesignHeight};

  private:
    void RefitRootCanvases();

    glm::vec2 screen_{ui::kDesignWidth, ui::kDesignHeight};
    UiCamera uiCamera_;
    std::vector<Handle<Canvas>> canvases_;
    int systemId_ = 0;
};

}  // namespace eng
