// The tool half of ToolMgr: random picks, delays, node searches, geometry.
#include <cmath>

#include "core/CoDelegator.h"
#include "core/Random.h"
#include "core/ToolMgr.h"
#include "core/TransformHelper.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

float ToolMgr::curWindowScaleY() {
    // Follows the screen, which a desktop window can resize at any time.
    return eng::ui::FitCanvasSize(ScreenSize()).y;
}

glm::vec2 ToolMgr::ScreenSize() {
    return {float(eng::Screen::width), float(eng::Screen::height)};
}

int ToolMgr::Range(int min, int max) {
    return Random::Range(min, max);
}

// The coin toss ignores how long the two ranges are: with (0, 1, 10, 20) the value 0 comes up
// about as often as 10 to 19 together.
int ToolMgr::RangeWithTwo(int min1, int max1, int min2, int max2) {
    return RangeBool() ? Range(min1, max1) : Range(min2, max2);
}

bool ToolMgr::RangeTrueOrFalse() {
    return Random::Value() >= 0.5f;
}

int ToolMgr::RandomRange(const std::vector<int>& list) {
    if (list.empty()) {
        eng::Log::Error("getrandom list is null");
        return 0;
    }
    if (list.size() == 1) return list[0];
    // Elements past the second are ignored; the list is a pair of bounds, not a set to pick from.
    return Random::RangeInclusive(list[0], list[1]);
}

// The distribution includes both ends, hence n - 1. It needs n >= 1, which RandomWithWeight
// ensures by returning early when the weights sum to zero or less.
long long ToolMgr::RandomBelow(long long n) {
    return std::uniform_int_distribution<long long>(0, n - 1)(Random::Engine());
}

namespace {
// The callback is taken by value so that the coroutine owns it: DelayCallBack has returned long
// before the wait ends, and a reference would dangle.
eng::Routine Delay(std::function<void()> callBack, float delayTime) {
    co_await eng::WaitSeconds{delayTime};
    if (callBack) callBack();
}
}  // namespace

void ToolMgr::DelayCallBack(std::function<void()> callBack, float delayTime, eng::RoutineUse use) {
    CoDelegator::Coroutine(Delay(std::move(callBack), delayTime), {}, use);
}

// The tween's value goes nowhere; only its duration and its completion are used.
eng::Tween ToolMgr::Timer(float time, std::function<void()> action) {
    return eng::VirtualFloat(0.0f, 1.0f, time, [](float) {}).OnComplete(std::move(action));
}

// The two appended steps run one after the other, 0.2 s in all. The node ends at scale 1, whatever
// scale it had before.
eng::Sequence ToolMgr::Spring(eng::Node* node, float Scale) {
    auto seq = eng::DOSequence();
    seq.Append(eng::DOScale(node, Scale, 0.1f));
    seq.Append(eng::DOScale(node, 1.0f, 0.1f));
    seq.SetTarget(node);
    return seq;
}

namespace {
// Depth first, each parent before its own children. A child that is not alive is skipped together
// with everything below it, and the starting node is not part of the result.
void Collect(eng::Node* n, std::vector<eng::Node*>& out) {
    for (auto& c : n->children()) {
        if (!c->IsAlive()) continue;
        out.push_back(c.get());
        Collect(c.get(), out);
    }
}
}  // namespace

// A null node gives an empty list. The pointers are borrowed from the tree, so they must not be
// kept past the nodes' lives.
std::vector<eng::Node*> ToolMgr::FindAllChild(eng::Node* node) {
    std::vector<eng::Node*> out;
    if (node) Collect(node, out);
    return out;
}

std::vector<eng::Node*> ToolMgr::FindAllFirstChild(eng::Node* node) {
    std::vector<eng::Node*> out;
    if (!node) return out;
    for (auto& c : node->children())
        if (c->IsAlive()) out.push_back(c.get());
    return out;
}

glm::vec3 ToolMgr::GetRotPos(const glm::vec3& pos1, const glm::vec3& centerPos, float angle,
                             bool yAxis) {
    return TransformHelper::GetRotPos(pos1, centerPos, angle, yAxis);
}

// The angle from a to b in degrees, in the range (0, 360], with n deciding which way round is
// positive. For a = (1,0,0) and b = (0,1,0), n = (0,0,1) gives 90, and the opposite n gives -90,
// returned as 270. A vector of nearly no length gives 360, the same as two parallel ones.
float ToolMgr::SignedAngleBetween(const glm::vec3& a, const glm::vec3& b, const glm::vec3& n) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 360.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosv = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    float angle = glm::degrees(std::acos(cosv));
    const float sign = glm::dot(n, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
    angle *= sign;
    // Zero is lifted too, so vectors in the same direction give 360 and callers never see 0.
    if (angle <= 0) angle += 360.0f;
    return angle;
}

glm::vec3 ToolMgr::GetPoint(const glm::vec3& s, const glm::vec3& m, const glm::vec3& e, float t) {
    return TransformHelper::BezierPoint(s, m, e, t);
}

std::vector<glm::vec3> ToolMgr::Bezier(const glm::vec3& s, const glm::vec3& m, const glm::vec3& e,
                                       int vertexCount) {
    std::vector<glm::vec3> out;
    // The parameter stops short of 1: four vertices use 0, 0.25, 0.5 and 0.75. The last one is
    // then replaced by the end point, so the path arrives exactly, with a longer final step. One
    // vertex gives just the end point, and zero or fewer give an empty list.
    for (int i = 0; i < vertexCount; ++i) out.push_back(GetPoint(s, m, e, float(i) / vertexCount));
    if (!out.empty()) out.back() = e;
    return out;
}

std::vector<glm::vec2> ToolMgr::GetCirclePoint(float cx, float cy, float r, int count) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < count; ++i) {
        // Sine drives x and cosine y, so the points start at (cx, cy + r) and move towards
        // positive x first. With a count of 4 they are +y, +x, -y and -x from the centre; the
        // first point is not repeated at the end.
        const float a = glm::radians(360.0f / count * i);
        out.push_back({cx + std::sin(a) * r, cy + std::cos(a) * r});
    }
    return out;
}

glm::vec3 ToolMgr::TruncatedLines(const glm::vec3& o, const glm::vec3& d, float goalY) {
    if (std::abs(d.y) < 1e-9f) return o;
    // The direction need not have unit length, as the factor makes up for it: from height 10 with
    // d.y = -2, height 0 is reached at factor 5. The factor may be negative, which finds the point
    // behind the origin. A level direction never reaches another height, so the origin comes back
    // unchanged above.
    return o + d * ((goalY - o.y) / d.y);
}

bool ToolMgr::IsSameSide(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                         const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    // Both cross products are normal to the edge ab, and they point the same way when c and p lie
    // on one side of it. A p on the line gives 0 and counts as the same side. Any offset of p from
    // the plane of a, b and c drops out of the dot product, so p is judged by its projection onto
    // that plane.
    return glm::dot(glm::cross(ab, c - a), glm::cross(ab, p - a)) >= 0;
}

bool ToolMgr::IsPointInsideQuad(const glm::vec3& p, const glm::vec3& p1, const glm::vec3& p2,
                                const glm::vec3& p3, const glm::vec3& p4) {
    auto inTriangle = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        return IsSameSide(a, b, c, p) && IsSameSide(b, c, a, p) && IsSameSide(c, a, b, p);
    };
    // The quad is split along the diagonal p1 to p3, so the corners must be passed in order around
    // the outline.
    return inTriangle(p1, p2, p3) || inTriangle(p1, p3, p4);
}

float ToolMgr::CrossProduct(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool ToolMgr::IsPointInsideQuad(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b,
                                const glm::vec2& c, const glm::vec2& d) {
    const float s1 = CrossProduct(a, b, p), s2 = CrossProduct(b, c, p);
    const float s3 = CrossProduct(c, d, p), s4 = CrossProduct(d, a, p);
    // Accepting all signs positive or all negative makes the winding irrelevant, but the corners
    // must still go round a convex quad in order. A zero fits either case, so points on an edge
    // count as inside.
    return (s1 >= 0 && s2 >= 0 && s3 >= 0 && s4 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0 && s4 <= 0);
}

glm::vec3 ToolMgr::GetClosestPointOnLineSegment(const glm::vec3& p, const glm::vec3& a,
                                                const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of almost no length would divide by zero below; either end serves as the answer.
    if (len2 < 1e-12f) return a;
    // The clamp keeps the result on the segment: with a at x = 0, b at x = 10 and p at x = 15, the
    // ratio 1.5 becomes 1 and b is returned.
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Searches the four edges only, so a point inside the quad is still moved to the outline. Callers
// that want inside points left alone must test for that first.
glm::vec3 ToolMgr::FindClosestPoint(const glm::vec3& p, const glm::vec3& p1, const glm::vec3& p2,
                                    const glm::vec3& p3, const glm::vec3& p4) {
    const glm::vec3 corners[] = {p1, p2, p3, p4};
    glm::vec3 best = p1;
    float bestD = INFINITY;
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the outline with the edge from p4 back to p1.
        glm::vec3 q = GetClosestPointOnLineSegment(p, corners[i], corners[(i + 1) % 4]);
        float d = glm::length(q - p);
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

void ToolMgr::ShowRate() {
    eng::Log::Info("Show Rate");
}

// ---- functions over animators, widgets and cameras

std::string ToolMgr::GetCurAniName(const eng::Animator* controller) {
    return controller ? controller->GetCurrentClipName(0) : std::string();
}

eng::Tween ToolMgr::Timer_Text(float start, float target, float time, eng::Text* text,
                               std::function<void()> action) {
    // The setter runs on later updates, after this function has returned, so it holds a handle and
    // tests it before each write instead of keeping the raw pointer.
    eng::Handle<eng::Text> h(text);
    return eng::VirtualFloat(start, target, time,
                             [h](float v) {
                                 if (h) h->SetText(ToolMgr::Instance().GetTimeDesc(v, true));
                             })
        .SetEase(eng::Ease::Flash)
        .OnComplete([action] {
            // Calling an empty std::function throws, so the test lets callers pass no action.
            if (action) action();
        });
}

// Runs in doubles because amounts can be far larger than the seven or so digits a float keeps.
eng::Tween ToolMgr::Timer_Count(double start, double target, float time, eng::Text* text,
                                std::function<void()> action) {
    eng::Handle<eng::Text> h(text);
    return eng::VirtualDouble(start, target, time,
                              [h](double v) {
                                  if (h) h->SetText(ToolMgr::Instance().ACNum(v));
                              })
        .SetEase(eng::Ease::Flash)
        .OnComplete([action] {
            if (action) action();
        });
}

eng::Tween ToolMgr::Timer_Image(float start, float target, float time, eng::Image* image,
                                std::function<void()> action) {
    eng::Handle<eng::Image> h(image);
    return eng::VirtualFloat(start, target, time,
                             [h](float v) {
                                 if (h) h->SetFillAmount(v);
                             })
        .SetEase(eng::Ease::Flash)
        .OnComplete([action] {
            if (action) action();
        });
}

glm::vec2 ToolMgr::ScreenToUI(const glm::vec2& screen) {
    // The canvases' mapping: the design area fitted whole and centred;
    // screen rows count down from the top, design y counts up from the centre.
    const glm::vec2 size = ScreenSize();
    const float s = eng::ui::FitScale(size);
    // On a 1500 by 2668 screen the scale is 2, so the top right pixel corner (1500, 0) becomes
    // (375, 667).
    return {(screen.x - size.x / 2) / s, (size.y / 2 - screen.y) / s};
}

// The inverse of ScreenToUI; the two must keep the same scale, centre and flipped y, or points
// will not survive the round trip.
glm::vec2 ToolMgr::UIToScreen(const glm::vec2& ui) {
    const glm::vec2 size = ScreenSize();
    const float s = eng::ui::FitScale(size);
    return {size.x / 2 + ui.x * s, size.y / 2 - ui.y * s};
}

glm::vec2 ToolMgr::WorldPosToUI(const eng::Camera& camera, const glm::vec3& world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world, eng::Screen::width, eng::Screen::height);
    // Depth is dropped here, so the result alone does not tell whether the point is in front of
    // the camera; IsCameraVisible checks that.
    return ScreenToUI(glm::vec2(s));
}

bool ToolMgr::IsRectTransformOverlap(const eng::RectTransform* a, const eng::RectTransform* b) {
    if (!a || !b) return false;
    // Takes the axis-aligned box around the corners, so a rotated rectangle is tested by its
    // enclosing box, which is larger than the rectangle itself.
    auto bounds = [](const eng::RectTransform* r, glm::vec2& mn, glm::vec2& mx) {
        const auto c = r->GetWorldCorners();
        mn = mx = glm::vec2(c[0]);
        for (auto& p : c) {
            mn = glm::min(mn, glm::vec2(p));
            mx = glm::max(mx, glm::vec2(p));
        }
    };
    glm::vec2 amn, amx, bmn, bmx;
    bounds(a, amn, amx);
    bounds(b, bmn, bmx);
    return amn.x < bmx.x && bmn.x < amx.x && amn.y < bmx.y && bmn.y < amx.y;
}

std::optional<eng::RaycastHit> ToolMgr::RayToPoint(const eng::Camera& camera,
                                                   const glm::vec2& screen, float distance,
                                                   int layer) {
    eng::RaycastHit hit;
    const eng::Ray ray = camera.ScreenPointToRay(screen, eng::Screen::width, eng::Screen::height);
    // The layer is an index and the raycast wants a bit mask: layer 3 becomes 8.
    const int mask = layer < 0 ? eng::Physics::kAllLayers : (1 << layer);
    if (eng::Physics::Raycast(ray, hit, distance, mask)) return hit;
    return std::nullopt;
}

bool ToolMgr::IsPointUI(const glm::vec2& screen) {
    auto* events = eng::EventSystem::TryGet();
    if (!events) return false;
    // A bare event carrying only a position is enough to ask what lies under the point; no click
    // or hover is sent.
    eng::PointerEventData data;
    data.position = screen;
    std::vector<eng::RaycastResult> results;
    events->RaycastAll(data, results);
    // Graphic hits only; collider hits are the 3D world, not UI.
    for (auto& r : results)
        if (r.gameObject && r.gameObject->GetComponent<eng::Graphic>()) return true;
    return false;
}

bool ToolMgr::ScenePosOnUI(const eng::Camera& camera, const glm::vec3& world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world, eng::Screen::width, eng::Screen::height);
    return IsPointUI(glm::vec2(s));
}

glm::vec3 ToolMgr::GetCameraDir(const eng::Camera& camera, const glm::vec2& screen) {
    // Orthographic view rays are all parallel, so the screen point makes no difference; in
    // perspective each pixel has its own direction.
    if (camera.orthographic) return camera.node()->forward();
    return camera.ScreenPointToRay(screen, eng::Screen::width, eng::Screen::height).direction;
}

bool ToolMgr::IsCameraVisible(const eng::Camera& camera, const glm::vec3& world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world, eng::Screen::width, eng::Screen::height);
    const float vx = s.x / float(eng::Screen::width), vy = s.y / float(eng::Screen::height);
    // A point behind the camera can still project to x and y within the screen, so the depth must
    // also lie between the clip planes. Points exactly on the screen's border count as not
    // visible, while those exactly on a clip plane pass.
    return vx > 0 && vx < 1 && vy > 0 && vy < 1 && s.z >= camera.nearClipPlane &&
           s.z <= camera.farClipPlane;
}
