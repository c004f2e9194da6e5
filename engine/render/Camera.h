#pragma once
// Cameras, mesh renderers and the directional light: the world the renderer draws.
// Space is left-handed (x right, y up, z forward); a camera looks along its
// node's forward.

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiSystem.h"

namespace eng {

class SceneManager;

// The layer canvases live on; the world camera leaves it out of its mask.
inline constexpr int kUILayer = 5;

enum class CameraClear { Sky, SolidColor, Depth, Nothing };

class Camera : public Component, public IEventCameraSource {
    ENG_COMPONENT(Camera)

    bool orthographic = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    // > 0 (perspective): the narrowest aspect (width / height) the picture was
    // framed for. A narrower screen widens the vertical field of view so that
    // the framed width stays in view; wider screens see more at the sides.
    float minAspect = 0.0f;
    float orthographicSize = 5.0f;  // half the visible height
    // > 0: half the visible width instead, whatever the aspect (the UI camera
    // matches the design width this way).
    float orthographicHalfWidth = 0.0f;
    // > 0 with a half width: the visible half height never drops below this;
    // a wider screen shows more at the sides instead (the UI camera keeps the
    // whole design height on a landscape window this way).
    float orthographicMinHalfHeight = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Sky;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 skyTop{0.36f, 0.67f, 0.96f, 1.0f};
    glm::vec4 skyBottom{0.80f, 0.92f, 1.0f, 1.0f};
    float depth = 0.0f;  // lower draws first
    unsigned cullingMask = ~0u;

    bool Sees(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }
    // The vertical field of view drawn at that aspect (fieldOfView, widened by minAspect).
    float EffectiveFieldOfView(float aspect) const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(int width, int height) const;
    // Screen pixels, origin top-left, y down (as the event system counts);
    // z is the distance along the view axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, int width, int height) const;
    Ray ScreenPointToRay(const glm::vec2& screen, int width, int height) const;
    // This camera as the event system sees it (hit tests on colliders).
    const IEventCamera& eventCamera() const override { return events_; }
    unsigned eventCullingMask() const override { return cullingMask; }

    // Enabled cameras in drawing order (depth, then scene order).
    static std::vector<Camera*> AllCameras(SceneManager& scenes);
    // Drawing order for cameras gathered in scene order (stable, in place).
    static void SortByDepth(std::vector<Camera*>& cameras);

    // The camera the UI convention asks for: orthographic, 7.5 units wide and
    // at least 13.34 tall (the design area fitted), looking at the canvas
    // plane z = 100 from the origin.
    static void MakeUICamera(Camera& c);

    Camera() : events_(this) {}
    Camera(const Camera& o);

  private:
    struct EventView : IEventCamera {
        explicit EventView(const Camera* c) : cam(c) {}
        Ray ScreenPointToRay(glm::vec2 px, glm::vec2 size) const override {
            return cam->ScreenPointToRay(px, int(size.x), int(size.y));
        }
        glm::vec3 forward() const override;
        float farClipPlane() const override { return cam->farClipPlane; }
        float depth() const override { return cam->depth; }
        const Camera* cam;
    };
    EventView events_;
};

class MeshRenderer : public Component {
    ENG_COMPONENT(MeshRenderer)

    MeshKind mesh = MeshKind::Box;
    glm::vec4 color{1.0f};
    bool flatShading = false;
    bool castShadows = true;   // soft contact shadow on the ground below
    float shadowScale = 1.0f;  // the shadow's size against the mesh's footprint
    bool unlit = false;        // shows its colour as it is: screens, flames, lava, stars

    // What the renderer works out from the node's place, kept while the node
    // (and everything above it) stays where it is.
    struct DrawCache {
        std::uint64_t stamp = 0;  // the node's world stamp it was made for
        MeshKind kind = MeshKind::Box;
        // The frame (low bits) it last moved or changed its look in, and a
        // hash of that look: a mesh still for a while may be merged with its
        // neighbours (MeshBatch). Wrapping costs at most one rebuild.
        std::uint16_t since = 0, look = 0;
        glm::mat3 normal{1.0f};
        glm::vec3 center{0.0f}, extent{0.0f};  // the world box around the mesh
        glm::vec3 lossyScale{1.0f};
        glm::mat4 worldToLocal{1.0f};  // planes: the shadow ground
        std::uint64_t groundsKey = 0;  // the grounds the shadow was found on
        std::optional<float> ground;
    };
    mutable DrawCache drawCache;
};

class Light : public Component {
    ENG_COMPONENT(Light)

    // Directional: shines along the node's forward.
    glm::vec3 color{1.0f, 0.98f, 0.92f};
    float intensity = 1.0f;
    glm::vec3 ambientSky{0.55f, 0.58f, 0.66f};
    glm::vec3 ambientGround{0.32f, 0.30f, 0.28f};
    // Brightening along silhouettes, tinted by the sky ambient; 0: none.
    float rim = 0.0f;
};

// Adds the camera, mesh renderer and light types to the component registry.
void RegisterRenderComponents();

}  // namespace eng
