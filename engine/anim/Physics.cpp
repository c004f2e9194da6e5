/*
 * Casts rays against sphere and box colliders and keeps the nearest hit. Both Raycast overloads
 * normalise the direction, then Visit walks the nodes depth first and gives each collider the best
 * distance so far as its limit. Intersect relies on that unit direction, so its distances are
 * world units. The step length lives in a settings object held by the engine.
 */
#include "engine/anim/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

Node* RaycastHit::node() const {
    return collider ? collider->node() : nullptr;
}

namespace {

float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

void Visit(const Node& n, const Ray& ray, float maxDistance, int mask, RaycastHit& best,
           bool& found) {
    // An inactive node ends the walk for its whole subtree, whereas a layer outside the mask skips
    // just this node's own colliders.
    if (!n.IsAlive() || !n.activeInHierarchy()) return;
    if (mask & (1 << (n.layer() & 31))) {
        for (auto& c : n.components()) {
            if (!c->isActiveAndEnabled()) continue;
            auto* col = dynamic_cast<const Collider*>(c.get());
            if (!col) continue;
            RaycastHit h;
            const float limit = found ? best.distance : maxDistance;
            // The strict comparison keeps the first collider found when two are equally far.
            if (col->Intersect(ray, limit, h) && (!found || h.distance < best.distance)) {
                best = h;
                found = true;
            }
        }
    }
    for (auto& ch : n.children()) Visit(*ch, ray, maxDistance, mask, best, found);
}

struct PhysicsSettings {
    float fixedDeltaTime = 0.02f;
};

PhysicsSettings& Settings() {
    Engine& e = Engine::Get();
    if (auto* s = e.Find<PhysicsSettings>()) return *s;
    return e.Emplace<PhysicsSettings>();
}

}  // namespace

bool SphereCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Node* n = node();
    const glm::vec3 c = n->TransformPoint(center);
    // Uneven scale takes the largest axis, so the sphere stays round: radius 0.5 at scale (1, 2,
    // -3) gives 1.5.
    const float r = radius * MaxAbs(n->lossyScale());
    const glm::vec3 oc = ray.origin - c;
    const float b = glm::dot(oc, ray.direction);
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0.0f) {  // starts inside
        hit = {const_cast<SphereCollider*>(this), ray.origin, -ray.direction, 0.0f};
        return true;
    }
    // Solves t² + 2bt + cc = 0. With the origin outside, b > 0 means the sphere lies behind.
    // Starting 5 units from the centre of a unit sphere, b = -5, cc = 24 and disc = 1, so t = 4.
    const float disc = b * b - cc;
    if (b > 0.0f || disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    const glm::vec3 p = ray.origin + ray.direction * t;
    hit = {const_cast<SphereCollider*>(this), p, glm::normalize(p - c), t};
    return true;
}

bool BoxCollider::Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Node* n = node();
    const glm::mat4 toLocal = n->worldToLocalMatrix();
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // Left unnormalised, so that t means the same along the local and the world ray.
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 lo = center - glm::abs(size) * 0.5f, hi = center + glm::abs(size) * 0.5f;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two planes can hit only if it already lies between them; this
        // also avoids dividing by zero.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        float s = -1.0f;
        // A ray going in the negative direction meets the high plane first. From z = 3 with d.z =
        // -1 and planes at ±0.5, t1 = 3.5 and t2 = 2.5 are swapped, and the normal is +1.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (tFar < 0.0f) return false;
    if (tNear < 0.0f) {  // starts inside
        hit = {const_cast<BoxCollider*>(this), ray.origin, -ray.direction, 0.0f};
        return true;
    }
    const glm::vec3 localPoint = o + d * tNear;
    glm::vec3 localNormal(0.0f);
    if (axis >= 0) localNormal[axis] = sign;
    const glm::vec3 p = n->TransformPoint(localPoint);
    const float dist = glm::length(p - ray.origin);
    if (dist > maxDistance) return false;
    // Normals need the inverse transpose, or uneven scale would tilt them off the face.
    const glm::vec3 wn =
        glm::transpose(glm::inverse(glm::mat3(n->localToWorldMatrix()))) * localNormal;
    hit = {const_cast<BoxCollider*>(this), p, glm::length(wn) > 0 ? glm::normalize(wn) : wn, dist};
    return true;
}

bool Joint::ResolvePrefabLinks(Node& prefabRoot, std::string& error) {
    if (connectedBodyPath.empty()) {
        connectedBody = nullptr;
        return true;
    }
    // Looked up from the prefab root, so the tree must be complete by now. On failure
    // connectedBody keeps its old value.
    Node* n = prefabRoot.Find(connectedBodyPath);
    Rigidbody* body = n ? n->GetComponent<Rigidbody>() : nullptr;
    if (!body) {
        error = "no Rigidbody at \"" + connectedBodyPath + "\"";
        return false;
    }
    connectedBody = body;
    return true;
}

bool Physics::Raycast(const Ray& rayIn, RaycastHit& hit, float maxDistance, int layerMask) {
    // The negation refuses a NaN distance too, and a zero direction must go before normalize
    // divides by its length.
    if (glm::length(rayIn.direction) <= 0.0f || !(maxDistance >= 0.0f)) return false;
    const Ray ray{rayIn.origin, glm::normalize(rayIn.direction)};
    bool found = false;
    RaycastHit best;
    SceneManager& sm = Engine::Get().scenes();
    for (Scene* s : {&sm.persistent(), &sm.active()})
        for (auto& r : s->roots()) Visit(*r, ray, maxDistance, layerMask, best, found);
    // A miss leaves the caller's hit untouched.
    if (found) hit = best;
    return found;
}

bool Physics::Raycast(const Node& root, const Ray& rayIn, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    if (glm::length(rayIn.direction) <= 0.0f || !(maxDistance >= 0.0f)) return false;
    const Ray ray{rayIn.origin, glm::normalize(rayIn.direction)};
    bool found = false;
    RaycastHit best;
    Visit(root, ray, maxDistance, layerMask, best, found);
    if (found) hit = best;
    return found;
}

float Physics::fixedDeltaTime() {
    return Settings().fixedDeltaTime;
}
void Physics::SetFixedDeltaTime(float seconds) {
    // With this argument order a NaN also ends up as the 1e-4 minimum.
    Settings().fixedDeltaTime = std::max(1e-4f, seconds);
}

}  // namespace eng
