/*
 * Switches a dummy between clips and physics. Awake gathers the parts below the node and records
 * their pose. DollOn frees the bodies and, after a short overlap, turns the animator off; DollOff
 * and OnDisable go back through ResetBodies, which relies on the recorded pose.
 */
#include "presentation/DollProxy.h"

#include "engine/scene/Node.h"

namespace {

// Walks the descendants depth first; components on n itself are not collected.
template <class T>
void CollectIn(const eng::Node& n, std::vector<eng::Handle<T>>& out) {
    for (const auto& c : n.children()) {
        for (T* t : c->GetComponents<T>()) out.emplace_back(t);
        CollectIn(*c, out);
    }
}

}  // namespace

void DollProxy::Awake() {
    animator = node()->GetComponent<eng::Animator>();
    // Emptied first, so handles already in the lists are not doubled by the collecting below.
    rigidbodies.clear();
    joints.clear();
    colliders.clear();
    CollectIn(*node(), rigidbodies);
    CollectIn(*node(), joints);
    CollectIn(*node(), colliders);
    joinsData.Record(*node());
}

void DollProxy::OnCloned(const CloneMap& map) {
    for (auto& h : dollList) Remap(h, map);
    for (auto& h : rigidbodies) Remap(h, map);
    for (auto& h : joints) Remap(h, map);
    for (auto& h : colliders) Remap(h, map);
    Remap(animator, map);
    joinsData.Remap(map);
}

eng::Routine DollProxy::DollOn() {
    if (eng::Animator* a = animator.Get()) a->SetEnabled(true);
    for (auto& h : rigidbodies)
        if (eng::Rigidbody* b = h.Get()) b->isKinematic = false;
    // For 0.2 s the animator and the loose bodies run together; after that the animator goes off,
    // so it no longer poses bones that physics moves.
    co_await eng::WaitSeconds{LET_GO_TIME};
    if (eng::Animator* a = animator.Get()) a->SetEnabled(false);
}

void DollProxy::DollOff() {
    if (eng::Animator* a = animator.Get()) a->SetEnabled(true);
    ResetBodies();
}

void DollProxy::OnDisable() {
    ResetBodies();
}

void DollProxy::ResetBodies() {
    joinsData.Restore();
    for (auto& h : rigidbodies)
        if (eng::Rigidbody* b = h.Get()) {
            // Speed picked up as a rag doll is zeroed too, so it does not carry over into the next
            // DollOn.
            b->isKinematic = true;
            b->velocity = glm::vec3(0.0f);
            b->angularVelocity = glm::vec3(0.0f);
        }
}
