#pragma once
// Small components the world asset carries for its views: the camera
// anchors' centres, each character's object lists and its movement state.
// The walking and action cycle of the characters and the camera's use of
// the anchors are built elsewhere; these hold the data and the lookups.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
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

// A character's movement state. A stop ends any walk and starts one of the
// four action clips.
class CowMoveProxy : public eng::Component {
    ENG_COMPONENT(CowMoveProxy)

    glm::vec3 centerPoint{0.0f};
    float radius = 10.0f;
    bool CanRotato = false;
    float rotatoSpeed = 1.5f;
    float moveSpeed = 5.0f;
    glm::vec3 rotatoDir{0.0f, 1.0f, 0.0f};
    glm::vec3 targetPosition{0.0f};
    bool isMove = false;
    bool CanMove = true;
    std::vector<eng::Handle<eng::Animator>> animators;
    float curTime = 0.0f;
    float jumpTime = 3.5f;
    float runTime = 5.0f;
    glm::vec3 cameraOffest{0.0f};

    void StopMove();
    // Sets the trigger on every controller whose node is active.
    void PlayAni(const std::string& name);
    void OnCloned(const CloneMap& map) override;

  protected:
    void Awake() override;

  private:
    void CollectAnimators();
};
