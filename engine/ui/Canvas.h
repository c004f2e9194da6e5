#pragma once
// Canvases, their scaler, group opacity and rectangle clipping.

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// A root canvas in a screen mode places its node in front of the UI camera
// (z = 100, 0.01 world units per design unit) and sizes itself to the screen
// through its scaler. A nested canvas is laid out like any rectangle and only
// brings its own draw order (overrideSorting + sortingOrder) and graphics list.
class Canvas : public Component {
    ENG_COMPONENT(Canvas)

    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    bool overrideSorting = false;
    int sortingOrder = 0;
    int sortingLayer = 0;
    float planeDistance = ui::kCanvasPlaneZ;
    // Camera of the canvas; screen canvases fall back to the UI camera.
    const IEventCamera* worldCameraRef = nullptr;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas a node draws into: the nearest canvas at or above it.
    static Canvas* CanvasOf(const Node* node);
    static Canvas* RootCanvasOf(const Node* node);

    // Layer order as drawn: own order when root or overriding, else the parent canvas's.
    int effectiveSortingOrder() const;
    int effectiveSortingLayer() const;
    const IEventCamera* worldCamera() const;

    // Active graphics drawn by this canvas in draw order (later on top);
    // nested canvases keep their own. Each graphic's depth is its index here.
    void CollectGraphics(std::vector<Graphic*>& out) const;
    // How many of those graphics are drawn before `node` (-1: not drawn by
    // this canvas). A model under the canvas paints over exactly these.
    int GraphicsDrawnBefore(const Node* node) const;

    // Root canvases: re-read the screen and place the node.
    void Fit();
    float scaleFactor() const { return scaleFactor_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override { Fit(); }

  private:
    float scaleFactor_ = 1.0f;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
// Letterbox: the reference area fits whole and centred (ui::FitScale), the
// canvas keeps the reference width; the event system and the UI camera map
// screens this way. MatchWidthOrHeight: blend of the two axes, the canvas
// covers the whole screen.
enum class ScreenMatchMode { Letterbox = 0, MatchWidthOrHeight = 1 };

class CanvasScaler : public Component {
    ENG_COMPONENT(CanvasScaler)

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Letterbox;
    glm::vec2 referenceResolution{ui::kDesignWidth, ui::kDesignHeight};
    float matchWidthOrHeight = 0.0f;  // MatchWidthOrHeight: 0 width ... 1 height
    float scaleFactor = 1.0f;         // ConstantPixelSize

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFor(glm::vec2 screen) const;
    // The root canvas's size in canvas units for a screen of this size.
    glm::vec2 CanvasSizeFor(glm::vec2 screen) const;

  protected:
    void OnEnable() override;
};

// Opacity and input blocking for a subtree, multiplied down the tree until a
// group that ignores its parents.
class CanvasGroup : public Component {
    ENG_COMPONENT(CanvasGroup)

    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

    static float AlphaAt(const Node* node);
    static bool InteractableAt(const Node* node);
    static bool BlocksRaycastsAt(const Node* node);

  private:
    float alpha_ = 1.0f;
};

// Clips the graphics below it to its rectangle (scroll view viewports); a
// pointer outside it reaches none of them.
class RectMask2D : public Component {
    ENG_COMPONENT(RectMask2D)

    glm::vec4 padding{0.0f};  // left, bottom, right, top

    // The clip rectangle in canvas space.
    Rect canvasRect() const;
    bool ContainsLocal(glm::vec2 local) const;
};

}  // namespace eng
