#pragma once
// A prop kept in a character's hand: it lives with the character's other
// tools (shown one at a time by name) and sits on the bone that holds it,
// which the clips move, after every frame's animation.

#include <string>

#include "engine/assets/PrefabLinks.h"
#include "engine/scene/Component.h"
#include "presentation/NodeLinks.h"

class HoldProxy : public eng::Component, public eng::PrefabLinked {
    ENG_COMPONENT(HoldProxy)

    NodeLink target;  // the bone

    void Follow();

    bool ResolvePrefabLinks(eng::Node&, std::string& error) override {
        return ResolveLink(*node(), target, error);
    }
    void OnCloned(const CloneMap& map) override { RemapLink(target, map); }

  protected:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }
};
