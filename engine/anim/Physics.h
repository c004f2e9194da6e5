#pragma once
// Physics objects as data, and ray hit tests against the colliders of the
// loaded scenes (taps on 3D objects). There is no solver: bodies and joints
// only carry their settings for the code that switches them (rag dolls).

#include <glm/glm.hpp>
#include <limits>
#include <string>

#include "engine/assets/PrefabLinks.h"
#include "engine/scene/Component.h"

namespace eng {

class Node;
class Collider;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Node* node() const;
};

class Rigidbody : public Component {
    ENG_COMPONENT(Rigidbody)
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
};

class Collider : public Component {
  public:
    bool isTrigger = false;
    // World-space hit within maxDistance along a ray with unit direction.
    virtual bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider)
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider)
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool Intersect(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

// Ties a body to another (or to the world when connectedBody is empty).
class Joint : public Component, public PrefabLinked {
    ENG_COMPONENT(Joint)
    Handle<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    float breakForce = std::numeric_limits<float>::infinity();
    // As stored in a prefab: path from the prefab root to the body's node.
    std::string connectedBodyPath;
    void OnCloned(const CloneMap& map) override { Remap(connectedBody, map); }
    bool ResolvePrefabLinks(Node& prefabRoot, std::string& error) override;
};

struct Physics {
    static constexpr int kAllLayers = -1;
    // Nearest hit among active, enabled colliders in the loaded scenes whose
    // node layer is in layerMask. Origins inside a collider hit at distance 0.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kAllLayers);
    // The same among `root` and what is under it.
    static bool Raycast(const Node& root, const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kAllLayers);
    // The physics step the engine would use (kept per engine; 0.02 s by default).
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
};

}  // namespace eng
