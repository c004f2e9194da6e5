#pragma once
// The training dummy: animated (its clips play, its bodies are kinematic)
// or left to physics as a rag doll. Leaving the rag doll, or disabling the
// component, puts every part back where the asset had it.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Physics.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "presentation/BonePose.h"

class DollProxy : public eng::Component {
    ENG_COMPONENT(DollProxy)

    // How long the clips keep posing the doll after the bodies go loose.
    static constexpr float LET_GO_TIME = 0.2f;

    std::vector<eng::Handle<eng::Node>> dollList;
    std::vector<eng::Handle<eng::Rigidbody>> rigidbodies;
    std::vector<eng::Handle<eng::Joint>> joints;
    std::vector<eng::Handle<eng::Collider>> colliders;
    BonePose joinsData;
    eng::Handle<eng::Animator> animator;
    eng::RoutineHandle dollRoutine;

    eng::Routine DollOn();
    void DollOff();
    void StartDoll() { dollRoutine = StartCoroutine(DollOn()); }

    void OnCloned(const CloneMap& map) override;

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void ResetBodies();
};
