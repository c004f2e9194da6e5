/*
 * Tween effects, ground-plane geometry, random placement and coordinate conversions, written as
 * static functions that keep no state of their own. The ground is the x-z plane, so several
 * functions ignore height or carry it through unchanged. Screen and canvas conversions mostly
 * forward to ToolMgr, and random values come from Random. The longest path is LimitPos, which has
 * GetScreenBorder cast rays through the screen corners and then tests and moves a node against the
 * quad they hit. HitShack changes the global time scale and leaves its reset to a coroutine.
 */
#include "core/TransformHelper.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/CoDelegator.h"
#include "core/Random.h"
#include "core/ToolMgr.h"
#include "engine/anim/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteStore.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"

// GetListRandomValueAndRemove indexes a list with Range(0, size), which relies on the integer
// Range leaving out max. Read the same way, GetRandomAngle's 0 to 360 yields whole degrees up to
// 359.
int TransformHelper::RandomInt(int min, int max) {
    return Random::Range(min, max);
}

// With o = (1, 1, 1) and d = 0.2 the node goes to (0.8, 1.2, 0.8), overshoots to (1.1, 0.9, 1.1)
// and ends at o after 0.45 s. The start scale is applied at once, before the sequence runs, so
// node must not be null.
eng::Sequence TransformHelper::PuddingEffect(eng::Node* node, const glm::vec3& o,
                                             const glm::vec3& startScale, float d) {
    node->SetLocalScale(startScale);
    auto seq = eng::DOSequence();
    seq.Append(
        eng::DOScale(node, glm::vec3(o.x - d, o.y + d, o.z - d), 0.15f).SetEase(eng::Ease::InSine));
    seq.Append(eng::DOScale(node, glm::vec3(o.x + d / 2, o.y - d / 2, o.z + d / 2), 0.15f)
                   .SetEase(eng::Ease::InSine));
    seq.Append(eng::DOScale(node, o, 0.15f).SetEase(eng::Ease::InSine));
    seq.SetTarget(node);
    return seq;
}

// Unlike PuddingEffect this sets no scale first, so the first step starts from whatever scale the
// node has. z keeps the value in s, and the last step lands exactly on s.
eng::Sequence TransformHelper::ShakeEffect(eng::Node* node, const glm::vec3& s, float d) {
    auto seq = eng::DOSequence();
    seq.Append(
        eng::DOScale(node, glm::vec3(s.x + d, s.y - d, s.z), 0.1f).SetEase(eng::Ease::OutSine));
    seq.Append(
        eng::DOScale(node, glm::vec3(s.x - d, s.y + d, s.z), 0.1f).SetEase(eng::Ease::InSine));
    seq.Append(eng::DOScale(node, s, 0.1f).SetEase(eng::Ease::OutSine));
    seq.SetTarget(node);
    return seq;
}

namespace {
// Sets the scale to 1 outright, whatever it was before HitShack lowered it.
eng::Routine EndHitPause() {
    co_await eng::WaitSeconds{0.03f};
    eng::Time::SetTimeScale(1.0f);
}

// A small random jitter of the camera that settles back where it started.
eng::Sequence CameraShake(eng::Node* camera, float duration, float strength, int vibrato) {
    const glm::vec3 home = camera->localPosition();
    auto seq = eng::DOSequence();
    // HitShack's 80 per second over 0.1 s gives 8 steps of 0.0125 s. The minimum of 1 keeps the
    // divisions by steps valid for very short shakes.
    const int steps = std::max(1, int(vibrato * duration));
    for (int i = 0; i < steps; ++i) {
        // Falls linearly from 1 on the first step to 1 / steps on the last, so with 8 steps the
        // final jitter still has an eighth of the strength.
        const float fade = 1.0f - float(i) / float(steps);
        const glm::vec3 offset(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0.0f);
        seq.Append(eng::DOLocalMove(camera, home + offset * strength * fade, duration / steps)
                       .SetUpdate(true));
    }
    // The last jitter does not end at home, so this very short move brings the camera back
    // exactly.
    seq.Append(eng::DOLocalMove(camera, home, 0.001f).SetUpdate(true));
    seq.SetUpdate(true);
    seq.SetTarget(camera);
    return seq;
}
}  // namespace

void TransformHelper::HitShack(eng::Node* camera) {
    eng::Time::SetTimeScale(0.2f);
    // A missing camera or reduced motion drops only the shake. The slowdown and its reset still
    // happen.
    if (camera && !ToolMgr::Instance().reducedMotion) CameraShake(camera, 0.1f, 0.05f, 80);
    CoDelegator::Coroutine(EndHitPause());
}

eng::Node* TransformHelper::FindChildByRecursion(eng::Node* parent, std::string_view name) {
    if (!parent) return nullptr;
    // A direct match wins even if the recursive search would have met another node of that name
    // first.
    if (eng::Node* direct = parent->Find(name)) return direct;
    return parent->FindByRecursion(name);
}

// Circumcentre by cross products, measured from p1. For (0,0,0), (2,0,0), (0,2,0), n is (0,0,4)
// and det 16, so the sum (32,32,0) over 32 gives the centre (1,1,0) and a radius of about 1.414.
glm::vec3 TransformHelper::Tcircle(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                   float& radius) {
    // Solved in the plane of the three points.
    const glm::vec3 a = p2 - p1, b = p3 - p1;
    const glm::vec3 n = glm::cross(a, b);
    const float det = glm::dot(n, n);
    // det is the squared length of the cross product, near zero when points coincide or lie on a
    // line, and it is the divisor below. Callers must test for the negative radius, because the
    // origin returned here could also be a real centre.
    if (det < 1e-5f) {
        radius = -1.0f;
        return glm::vec3(0.0f);
    }
    const glm::vec3 c =
        p1 + (glm::cross(n, a) * glm::dot(b, b) + glm::cross(b, n) * glm::dot(a, a)) / (2.0f * det);
    radius = glm::length(c - p1);
    return c;
}

// Height is dropped from both points first: (0, 0, 0) and (3, 50, 4) are 5 apart.
float TransformHelper::Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(TransToYZero(a) - TransToYZero(b));
}

// atan2 yields -180 to 180, and negative results are shifted up by a full turn: a direction of -x
// comes out as -90 and returns 270. Points with the same x and z give 0.
float TransformHelper::GetAngle(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = b - a;
    float deg = glm::degrees(std::atan2(d.x, d.z));
    return deg < 0 ? deg + 360.0f : deg;
}

// +z becomes +x. The result is not normalized; it keeps the ground length of dir.
glm::vec3 TransformHelper::GetVerticalDir(const glm::vec3& dir) {
    return {dir.z, 0.0f, -dir.x};
}

// The angle is in degrees. At 90, an offset along +x turns to +z with yAxis set, otherwise to +y.
// The coordinate along the rotation axis is taken from the centre c, not from pos.
glm::vec3 TransformHelper::GetRotPos(const glm::vec3& pos, const glm::vec3& c, float angle,
                                     bool yAxis) {
    const float r = angle * 0.017453292f;
    const float cs = std::cos(r), sn = std::sin(r);
    const glm::vec3 d = pos - c;
    if (yAxis) return {c.x + d.x * cs - d.z * sn, c.y, c.z + d.z * cs + d.x * sn};
    return {c.x + d.x * cs - d.y * sn, c.y + d.y * cs + d.x * sn, c.z};
}

// Sine on x and cosine on z match GetAngle, so for a positive radius GetAngle(center, result)
// gives the drawn angle back. The radius is drawn directly and not weighted by area, so even draws
// crowd toward the inner edge.
glm::vec3 TransformHelper::GetRandomCirclePos(const glm::vec3& center, float minR, float maxR) {
    const float a = glm::radians(Random::Range(0.0f, 360.0f));
    const float r = Random::Range(minR, maxR);
    return {center.x + std::sin(a) * r, center.y, center.z + std::cos(a) * r};
}

// The corners may come in either order, since each axis is sorted before drawing. Height comes
// from a; b.y is ignored.
glm::vec3 TransformHelper::GetAreaRandomPos(const glm::vec3& a, const glm::vec3& b) {
    return {Random::Range(std::min(a.x, b.x), std::max(a.x, b.x)), a.y,
            Random::Range(std::min(a.z, b.z), std::max(a.z, b.z))};
}

glm::vec3 TransformHelper::BezierPoint(const glm::vec3& s, const glm::vec3& c, const glm::vec3& e,
                                       float t) {
    // The weights sum to 1: t = 0.5 mixes a quarter of s, half of c and a quarter of e. t is not
    // clamped, so values outside 0 to 1 run past the ends.
    const float u = 1.0f - t;
    return u * u * s + 2.0f * u * t * c + t * t * e;
}

std::vector<glm::vec3> TransformHelper::GetBezierPath(const glm::vec3& s, const glm::vec3& c,
                                                      const glm::vec3& e, int count) {
    std::vector<glm::vec3> out;
    // Guards the division below. A count of 0 or less still yields two points, s and e, while 4
    // yields t = 0, 0.25, 0.5, 0.75 and 1.
    count = std::max(count, 1);
    for (int i = 0; i <= count; ++i) out.push_back(BezierPoint(s, c, e, float(i) / float(count)));
    return out;
}

void TransformHelper::LookAtTarget(eng::Node* node, const glm::vec3& dir, float factor) {
    // A direction of almost no length cannot be normalized, so the node keeps its rotation.
    if (!node || glm::length(dir) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), f);
    // Looking straight up or down makes the cross product with the up axis vanish; +x stands in so
    // that the basis stays valid.
    if (glm::length(right) < 1e-6f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    // The matrix columns are the node's x, y and z axes, so its +z ends up along f. A factor of 1
    // turns fully, and 0 leaves the rotation as it is.
    const glm::quat target = glm::quat_cast(glm::mat3(right, glm::cross(f, right), f));
    node->SetRotation(glm::slerp(node->rotation(), target, std::clamp(factor, 0.0f, 1.0f)));
}

// The clamp matters because slerp would extrapolate past the target for a factor above 1.
void TransformHelper::DoRotate(eng::Node* node, const glm::vec3& euler, float factor) {
    if (!node) return;
    node->SetRotation(
        glm::slerp(node->rotation(), eng::EulerToQuat(euler), std::clamp(factor, 0.0f, 1.0f)));
}

std::string TransformHelper::TimeSpanToDateTime(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // Writes into the local tm instead of the static buffer gmtime shares, and uses UTC, so the
    // machine's time zone has no effect: 86400 gives 1970-01-02 00:00:00.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

glm::vec2 TransformHelper::WorldToCanvas(const eng::Camera& camera, const glm::vec3& world) {
    return ToolMgr::WorldPosToUI(camera, world);
}

glm::vec2 TransformHelper::ScreenToCanvas(const glm::vec2& screen) {
    return ToolMgr::ScreenToUI(screen);
}

glm::vec2 TransformHelper::CanvasToScreen(const glm::vec2& c) {
    return ToolMgr::UIToScreen(c);
}

// Needs no camera: (500, -200) maps to (5, -2, 100).
glm::vec3 TransformHelper::CanvasToWorld(const glm::vec2& c) {
    // One design unit is a hundredth of a world unit on the UI plane.
    return {c.x * 0.01f, c.y * 0.01f, 100.0f};
}

glm::vec3 TransformHelper::ScreenToWorld(const eng::Camera& camera, const glm::vec2& screen,
                                         float targetY) {
    const eng::Ray ray = camera.ScreenPointToRay(screen, eng::Screen::width, eng::Screen::height);
    return ToolMgr::TruncatedLines(ray.origin, ray.direction, targetY);
}

bool TransformHelper::IsInView(const eng::Camera& camera, const glm::vec3& world) {
    return ToolMgr::IsCameraVisible(camera, world);
}

bool TransformHelper::IsPointerOverUI(int pointerId) {
    auto* events = eng::EventSystem::TryGet();
    // Without an event system the answer is false.
    return events && events->IsPointerOverGameObject(pointerId);
}

// At 1920 x 1080 with offset 10 the corners are (10, 1070), (10, 10), (1910, 10) and (1910, 1070).
// They run around the edge in order, which lets LimitPos treat the hits as a quad. One missed ray
// discards the whole result.
std::optional<std::array<glm::vec3, 4>> TransformHelper::GetScreenBorder(const eng::Camera& camera,
                                                                         float offset) {
    const float w = static_cast<float>(eng::Screen::width);
    const float h = static_cast<float>(eng::Screen::height);
    // Screen pixels from the top-left, as the event system counts them.
    const glm::vec2 corners[4] = {
        {offset, h - offset}, {offset, offset}, {w - offset, offset}, {w - offset, h - offset}};
    std::array<glm::vec3, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const eng::Ray ray =
            camera.ScreenPointToRay(corners[i], eng::Screen::width, eng::Screen::height);
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast(ray, hit, kBorderDistance, 1 << kBorderCheckLayer))
            return std::nullopt;
        out[static_cast<size_t>(i)] = hit.point;
    }
    return out;
}

// False covers a null node, no border found and a node already inside, so it does not prove that
// the node is on screen.
bool TransformHelper::LimitPos(eng::Node* node, const eng::Camera& camera) {
    if (!node) return false;
    const auto border = GetScreenBorder(camera, 10.0f);
    if (!border) return false;
    const glm::vec3 p = node->position();
    const auto& b = *border;
    auto ground = [](const glm::vec3& v) { return glm::vec2(v.x, v.z); };
    if (ToolMgr::IsPointInsideQuad(ground(p), ground(b[0]), ground(b[1]), ground(b[2]),
                                   ground(b[3])))
        return false;
    // Nearest on the ground plane: the corners' heights must not pull the node up or down.
    auto flat = [&p](const glm::vec3& v) { return glm::vec3(v.x, p.y, v.z); };
    const glm::vec3 q =
        ToolMgr::FindClosestPoint(p, flat(b[0]), flat(b[1]), flat(b[2]), flat(b[3]));
    node->SetPosition({q.x, p.y, q.z});
    return true;
}

glm::vec3 TransformHelper::GetRandomPos(const glm::vec3& center, const glm::vec3& range) {
    // Negative ranges act like positive ones, keeping each lower bound at or below the upper: a
    // range of -3 around 0 draws from -3 to 3.
    const glm::vec3 r = glm::abs(range);
    return {Random::Range(center.x - r.x, center.x + r.x),
            Random::Range(center.y - r.y, center.y + r.y),
            Random::Range(center.z - r.z, center.z + r.z)};
}

eng::SpriteImage TransformHelper::CopyTexture(const eng::SpriteImage& source) {
    eng::SpriteImage copy;
    // Four bytes per pixel, so 64 x 32 needs 8192. Negative sizes are clamped before the cast,
    // which would otherwise wrap them to huge values, and multiplying as size_t avoids int
    // overflow.
    const size_t want = static_cast<size_t>(std::max(source.width, 0)) *
                        static_cast<size_t>(std::max(source.height, 0)) * 4;
    if (source.width <= 0 || source.height <= 0 || source.rgba.size() != want) {
        // A wholly empty source is a normal case and copies as empty without a log entry.
        if (source.width != 0 || source.height != 0 || !source.rgba.empty())
            eng::Log::Error("CopyTexture: " + source.path + " has " +
                            std::to_string(source.rgba.size()) + " bytes for " +
                            std::to_string(source.width) + " x " + std::to_string(source.height));
        return copy;
    }
    copy = source;
    return copy;
}
