/*
 * Computes what a camera sees and in which order cameras draw, and makes the render components
 * readable from assets. The view matrix comes from the node's place, the projection from the lens
 * fields and the aspect; their product carries world points to the screen, and its inverse turns
 * screen points into rays for hit tests. AllCameras gathers the enabled cameras and sorts them by
 * depth. RegisterRenderComponents must run before assets that name these components are read, as
 * it ties each JSON field to its member.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/AssetValues.h"
#include "engine/render/SpriteStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Written out because events_ holds a pointer to its own camera: a memberwise copy would answer
// hit tests with the source camera. A field added to the class must be added here too, or copies
// get its default.
Camera::Camera(const Camera& o)
    : Component(o),
      orthographic(o.orthographic),
      fieldOfView(o.fieldOfView),
      minAspect(o.minAspect),
      orthographicSize(o.orthographicSize),
      orthographicHalfWidth(o.orthographicHalfWidth),
      orthographicMinHalfHeight(o.orthographicMinHalfHeight),
      nearClipPlane(o.nearClipPlane),
      farClipPlane(o.farClipPlane),
      clearFlags(o.clearFlags),
      backgroundColor(o.backgroundColor),
      skyTop(o.skyTop),
      skyBottom(o.skyBottom),
      depth(o.depth),
      cullingMask(o.cullingMask),
      events_(this) {}

glm::vec3 Camera::EventView::forward() const {
    return cam->node()->forward();
}

glm::mat4 Camera::ViewMatrix() const {
    // Scale never reaches the view: a scaled camera parent must not squash the picture.
    glm::mat4 m = glm::mat4_cast(node()->rotation());
    // The fourth column is the position, so `m` maps camera to world and its inverse maps world to
    // camera. For an unturned camera at z = -10, the world origin lands at view z = 10, in front.
    m[3] = glm::vec4(node()->position(), 1.0f);
    return glm::inverse(m);
}

float Camera::EffectiveFieldOfView(float aspect) const {
    if (minAspect <= 0 || aspect <= 0 || aspect >= minAspect) return fieldOfView;
    // Same horizontal half-angle as at minAspect: tan(h) = tan(v / 2) * aspect.
    const float halfTan = std::tan(glm::radians(fieldOfView) * 0.5f) * minAspect / aspect;
    // The cap stops very narrow screens from nearing 180 degrees, where the projection breaks
    // down; at the cap the framed width no longer fits fully.
    return std::min(glm::degrees(2.0f * std::atan(halfTan)), 170.0f);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (aspect <= 0) aspect = 1.0f;
    if (orthographic) {
        // With half width 3.75 and minimum half height 6.67, aspect 0.5 gives a half height of 7.5
        // and keeps the width. Aspect 2 would give 1.875, so 6.67 is used and the half width grows
        // to 13.34.
        float halfH = orthographicHalfWidth > 0 ? orthographicHalfWidth / aspect : orthographicSize;
        if (orthographicHalfWidth > 0) halfH = std::max(halfH, orthographicMinHalfHeight);
        float halfW = halfH * aspect;
        // LH keeps z positive ahead of the camera, and NO maps depth to OpenGL's -1 to 1;
        // ScreenPointToRay relies on that range.
        return glm::orthoLH_NO(-halfW, halfW, -halfH, halfH, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(EffectiveFieldOfView(aspect)), aspect, nearClipPlane,
                                 farClipPlane);
}

glm::mat4 Camera::ViewProjection(int width, int height) const {
    float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    return ProjectionMatrix(aspect) * ViewMatrix();
}

// Y is flipped because clip space points up and the screen down: on 800 x 600, ndc (0.5, 0.5)
// becomes (600, 150). A point behind the camera still gets an x and y, so check for a negative z.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int width, int height) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(height > 0 ? float(width) / float(height) : 1.0f) * view;
    // In perspective, w is zero for a point in the camera's own plane, which has no place on the
    // screen.
    if (clip.w == 0) return {0, 0, view.z};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(width), (0.5f - ndc.y * 0.5f) * float(height), view.z};
}

// The reverse mapping: (600, 150) on 800 x 600 gives ndc (0.5, 0.5). That spot is unprojected at
// depth -1 and 1, and the ray runs from the first to the second. It starts on the near plane, not
// at the camera, which suits orthographic cameras as well.
Ray Camera::ScreenPointToRay(const glm::vec2& screen, int width, int height) const {
    glm::mat4 inv = glm::inverse(ViewProjection(width, height));
    glm::vec2 ndc(screen.x / float(std::max(width, 1)) * 2.0f - 1.0f,
                  1.0f - screen.y / float(std::max(height, 1)) * 2.0f);
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return {pa, glm::normalize(pb - pa)};
}

// The persistent scene is listed first, so at equal depth its cameras draw before those of the
// active scene. The pointers are not owned and last only as long as their components.
std::vector<Camera*> Camera::AllCameras(SceneManager& scenes) {
    std::vector<Camera*> out;
    for (Scene* s : {&scenes.persistent(), &scenes.active()})
        for (auto& r : s->roots())
            if (r->IsAlive() && r->activeInHierarchy())
                for (Camera* c : r->GetComponentsInChildren<Camera>())
                    if (c->isActiveAndEnabled()) out.push_back(c);
    SortByDepth(out);
    return out;
}

// The strict `<` is what leaves equal depths unswapped.
void Camera::SortByDepth(std::vector<Camera*>& cameras) {
    // A handful of cameras: an insertion sort keeps scene order among equals
    // and needs no scratch memory.
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
}

// Depth 10 puts it after cameras at the default 0, and clearing only the depth buffer keeps their
// picture underneath. Fields not set here, such as the colours, keep their values.
void Camera::MakeUICamera(Camera& c) {
    c.orthographic = true;
    c.orthographicHalfWidth = ui::kDesignWidth * 0.5f * ui::kWorldPerDesign;
    c.orthographicMinHalfHeight = ui::kDesignHeight * 0.5f * ui::kWorldPerDesign;
    c.nearClipPlane = 0.3f;
    c.farClipPlane = 1000.0f;
    c.clearFlags = CameraClear::Depth;
    c.depth = 10.0f;
    // Bit 5 alone, a mask of 32, so Sees is true for the canvas layer and false for layers 0 to 4.
    c.cullingMask = 1u << kUILayer;
}

// A sprite loader installed earlier is kept; the atlas one is set only when there is none.
void RegisterRenderComponents() {
    // Sprites named in assets resolve to the rasterised atlas images.
    if (!Image::spriteLoader)
        Image::spriteLoader = [](const std::string& path) {
            return SpriteStore::Get().GetSprite(path);
        };
    auto& reg = ComponentRegistry::Get();
    reg.Register<Camera>()
        .Member("orthographic", &Camera::orthographic)
        .Custom("fieldOfView", NumberField(&Camera::fieldOfView))
        .Custom("minAspect", NumberField(&Camera::minAspect))
        .Custom("orthographicSize", NumberField(&Camera::orthographicSize))
        .Custom("orthographicHalfWidth", NumberField(&Camera::orthographicHalfWidth))
        .Custom("orthographicMinHalfHeight", NumberField(&Camera::orthographicMinHalfHeight))
        .Custom("nearClipPlane", NumberField(&Camera::nearClipPlane))
        .Custom("farClipPlane", NumberField(&Camera::farClipPlane))
        .Custom("depth", NumberField(&Camera::depth))
        .Member("cullingMask", &Camera::cullingMask)
        .Custom("clearFlags",
                [](Component& c, const nlohmann::json& v, std::string& error) {
                    // The type is tested before get<std::string>(), which throws on a value that
                    // is not a string; such values end in the same error as an unknown name.
                    static const std::pair<const char*, CameraClear> names[] = {
                        {"sky", CameraClear::Sky},
                        {"color", CameraClear::SolidColor},
                        {"depth", CameraClear::Depth},
                        {"nothing", CameraClear::Nothing}};
                    for (auto& [n, f] : names)
                        if (v.is_string() && v.get<std::string>() == n) {
                            static_cast<Camera&>(c).clearFlags = f;
                            return true;
                        }
                    error = "clearFlags is one of sky, color, depth, nothing: " + v.dump();
                    return false;
                })
        .Custom("ui",
                [](Component& c, const nlohmann::json& v, std::string& error) {
                    if (!v.is_boolean()) {
                        error = "ui wants true or false";
                        return false;
                    }
                    // Overwrites the lens, clear, depth and mask fields read before it. False
                    // changes nothing and does not undo an earlier true.
                    if (v.get<bool>()) Camera::MakeUICamera(static_cast<Camera&>(c));
                    return true;
                })
        .Custom("backgroundColor", ColorField(&Camera::backgroundColor))
        .Custom("skyTop", ColorField(&Camera::skyTop))
        .Custom("skyBottom", ColorField(&Camera::skyBottom));
    reg.Register<MeshRenderer>()
        .Member("flatShading", &MeshRenderer::flatShading)
        .Member("castShadows", &MeshRenderer::castShadows)
        .Member("shadowScale", &MeshRenderer::shadowScale)
        .Member("unlit", &MeshRenderer::unlit)
        .Custom("color", ColorField(&MeshRenderer::color))
        .Custom("mesh", [](Component& c, const nlohmann::json& v, std::string& error) {
            // A value that is not a string becomes an empty result and shares the error of an
            // unknown name.
            auto k = v.is_string() ? ParseMeshKind(v.get<std::string>()) : std::nullopt;
            if (!k) {
                // Built from kAllMeshKinds, so the message follows that list when kinds are added.
                error = "mesh is one of";
                for (MeshKind kind : kAllMeshKinds)
                    error += std::string(kind == kAllMeshKinds[0] ? " " : ", ") +
                             std::string(MeshKindName(kind));
                error += ": " + v.dump();
                return false;
            }
            static_cast<MeshRenderer&>(c).mesh = *k;
            return true;
        });
    // A new Light field needs its own line here before assets can name it.
    reg.Register<Light>()
        .Custom("intensity", NumberField(&Light::intensity))
        .Custom("rim", NumberField(&Light::rim))
        .Custom("color", ColorField(&Light::color))
        .Custom("ambientSky", ColorField(&Light::ambientSky))
        .Custom("ambientGround", ColorField(&Light::ambientGround));
}

}  // namespace eng
