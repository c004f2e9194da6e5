/*
 * Adds speed times frame time to stored angles that start from the node's own.
 */
#include "presentation/RotateProxy.h"

#include "engine/scene/Node.h"
#include "engine/time/Time.h"

void RotateProxy::Awake() {
    angles_ = node()->localEulerAngles();
}

void RotateProxy::Update() {
    // Wrapping keeps the angles from growing and losing precision: 350 + 20 becomes 10, and -10
    // becomes 350.
    angles_ = glm::mod(angles_ + speed * eng::Time::deltaTime(), glm::vec3(360.0f));
    node()->SetLocalEulerAngles(angles_);
}
