#pragma once
// Node effects and small geometry used by scenes and windows.

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Random.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace eng {
class Camera;
struct SpriteImage;
}  // namespace eng

class TransformHelper {
  public:
    TransformHelper() = delete;

    // Scale pop: startScale, then three 0.15 s in-sine steps to
    // (o.x-d, o.y+d, o.z-d), (o.x+d/2, o.y-d/2, o.z+d/2) and o.
    static eng::Sequence PuddingEffect(eng::Node* node, const glm::vec3& originScale,
                                       const glm::vec3& startScale, float degree);
    // Squash on y with the opposite stretch on x: start-d, start+d, start (0.1 s each).
    static eng::Sequence ShakeEffect(eng::Node* node, const glm::vec3& startScale, float degree);
    // Hit pause: time scale 0.2 and a short camera shake; 0.03 s later time scale 1.
    static void HitShack(eng::Node* camera);

    // The direct path first, then a depth-first search in child order.
    static eng::Node* FindChildByRecursion(eng::Node* parent, std::string_view name);

    // Centre of the circle through three points; radius -1 for collinear points.
    static glm::vec3 Tcircle(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                             float& radius);
    static glm::vec3 TransToYZero(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
    static glm::vec3 TransToTargetY(const glm::vec3& v, float y) { return {v.x, y, v.z}; }
    // Distance on the ground plane.
    static float Distance(const glm::vec3& a, const glm::vec3& b);
    // Angle in degrees of the ground-plane direction from a to b, clockwise from +z.
    static float GetAngle(const glm::vec3& a, const glm::vec3& b);
    // The ground-plane perpendicular of a direction (turned 90 degrees to the right).
    static glm::vec3 GetVerticalDir(const glm::vec3& dir);
    static glm::vec3 GetRotPos(const glm::vec3& pos, const glm::vec3& center, float angle,
                               bool yAxis);
    static float GetRandomAngle() { return static_cast<float>(RandomInt(0, 360)); }
    // A point at a random angle and a distance within [minR, maxR] around center (y kept).
    static glm::vec3 GetRandomCirclePos(const glm::vec3& center, float minR, float maxR);
    // A random point in the axis-aligned ground rectangle spanned by a and b.
    static glm::vec3 GetAreaRandomPos(const glm::vec3& a, const glm::vec3& b);
    // Quadratic Bezier from start over control to end, `count` + 1 points.
    static std::vector<glm::vec3> GetBezierPath(const glm::vec3& start, const glm::vec3& control,
                                                const glm::vec3& end, int count);
    static glm::vec3 BezierPoint(const glm::vec3& start, const glm::vec3& control,
                                 const glm::vec3& end, float t);
    // Rotation toward a look direction, interpolated by `factor`.
    static void LookAtTarget(eng::Node* node, const glm::vec3& dir, float factor);
    static void DoRotate(eng::Node* node, const glm::vec3& euler, float factor);
    // 1970-01-01 00:00:00 plus the seconds, as "yyyy-MM-dd HH:mm:ss" (UTC).
    static std::string TimeSpanToDateTime(long long seconds);

    // Conversions between world, screen pixels (top-left origin) and the UI
    // root's canvas (design units, centre origin, y up).
    static glm::vec2 WorldToCanvas(const eng::Camera& camera, const glm::vec3& world);
    static glm::vec2 ScreenToCanvas(const glm::vec2& screen);
    static glm::vec2 CanvasToScreen(const glm::vec2& canvas);
    // The canvas point as a world point on the UI plane (z = 100).
    static glm::vec3 CanvasToWorld(const glm::vec2& canvas);
    // Where the camera's ray through the screen point reaches height targetY.
    static glm::vec3 ScreenToWorld(const eng::Camera& camera, const glm::vec2& screen,
                                   float targetY);
    // Inside the camera's view (viewport strictly within (0, 1), in front of it).
    static bool IsInView(const eng::Camera& camera, const glm::vec3& world);
    // The pointer (or any pointer, id -1) is over a UI element.
    static bool IsPointerOverUI(int pointerId = -1);

    // The ground under the screen: the node layer of the world's border
    // colliders, and how far the corner rays look for them.
    static constexpr int kBorderCheckLayer = 9;
    static constexpr float kBorderDistance = 1000.0f;
    // Where the rays through the four screen corners, inset by `offset`
    // pixels, hit the border colliders: bottom-left, top-left, top-right,
    // bottom-right. None when a ray finds no border (the camera looks past it).
    static std::optional<std::array<glm::vec3, 4>> GetScreenBorder(const eng::Camera& camera,
                                                                   float offset);
    // Keeps the node on the ground the screen shows (corners inset by 10 px):
    // a node outside is moved to the nearest point of that area, its height
    // kept. True when it was moved.
    static bool LimitPos(eng::Node* node, const eng::Camera& camera);
    // A point within `range` of center on each axis (a zero range keeps the axis).
    static glm::vec3 GetRandomPos(const glm::vec3& center, const glm::vec3& range);
    // An independent copy of the pixels (a sprite to tint or draw into
    // without touching the shared one). A damaged source copies as empty.
    static eng::SpriteImage CopyTexture(const eng::SpriteImage& source);
    // Up to `count` elements drawn without repeats and taken out of the list,
    // in the order drawn; an empty list logs "getrandom list is null".
    template <class T>
    static std::vector<T> GetListRandomValueAndRemove(std::vector<T>& list, int count) {
        std::vector<T> picked;
        if (list.empty()) {
            eng::Log::Error("getrandom list is null");
            return picked;
        }
        while (count-- > 0 && !list.empty()) {
            const int i = Random::Range(0, static_cast<int>(list.size()));
            picked.push_back(std::move(list[static_cast<size_t>(i)]));
            list.erase(list.begin() + i);
        }
        return picked;
    }

  private:
    static int RandomInt(int min, int max);
};
