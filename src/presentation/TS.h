#pragma once
// A node reference with nothing attached: content notes which object a
// node stands for.

#include <string>

#include "engine/assets/PrefabLinks.h"
#include "engine/scene/Component.h"
#include "presentation/NodeLinks.h"

// A node reference with nothing attached: content notes which object a
// node stands for.
class TS : public eng::Component, public eng::PrefabLinked {
    ENG_COMPONENT(TS)

    NodeLink target;

    bool ResolvePrefabLinks(eng::Node&, std::string& error) override {
        return ResolveLink(*node(), target, error);
    }
    void OnCloned(const CloneMap& map) override { RemapLink(target, map); }
};
