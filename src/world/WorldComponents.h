#pragma once
// Small components the world asset carries for its views: the camera
// anchors' centres and each character's object lists. The characters'
// movement and looks are presentation components (the views reach the mover
// through world/CowMovePort.h).

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/PrefabLinks.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

// On each scene-level camera centre: remembers its local position so that
// pans and orbits can be undone.
class CameraPosProxy : public eng::Component {
    ENG_COMPONENT(CameraPosProxy)

    glm::vec3 orinalPos{0.0f};

    void Reset();

  protected:
    void Awake() override;
};

// On a scene's "Character": the equipment/tool objects shown one at a time,
// the decoration objects, and the particle effect of an upgrade. The asset
// names them by paths relative to the character.
class GetObjectProxy : public eng::Component, public eng::PrefabLinked {
    ENG_COMPONENT(GetObjectProxy)

    std::vector<eng::Handle<eng::Node>> PlayerList;
    std::vector<eng::Handle<eng::Node>> ItemList;
    eng::Handle<eng::ParticleSystem> upgradeFx;

    // As stored in the asset.
    std::vector<std::string> playerListPaths;
    std::vector<std::string> itemListPaths;
    std::string upgradeFxPath;

    bool ResolvePrefabLinks(eng::Node& prefabRoot, std::string& error) override;
    void OnCloned(const CloneMap& map) override;
};
