/*
 * Copies the bone's world position and rotation to the prop; an empty target leaves the prop where
 * it is.
 */
#include "presentation/HoldProxy.h"

#include "engine/scene/Node.h"

void HoldProxy::Follow() {
    eng::Node* bone = target.Get();
    if (!bone) return;
    node()->SetPosition(bone->position());
    node()->SetRotation(bone->rotation());
}
