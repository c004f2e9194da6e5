#pragma once
// A character's walking and action cycle. One that may wander (CanMove)
// walks to random points of a disc around where it started for runTime
// seconds, then stops and plays one of four action clips; the clips fire
// StartWalk to send it off again and StartRotato/EndRotato to spin it in
// place. One that may not wander stays and loops through its attack clips,
// each of which fires AttackOver at its end.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/tween/Tween.h"
#include "world/CowMovePort.h"

class CowMoveProxy : public ICowMove {
    ENG_COMPONENT(CowMoveProxy)

    // Wandering and spinning are for the eye; the economy never asks where a character is.
    bool PresentationOnly() const override { return true; }

    static constexpr int ACTION_COUNT = 4;
    static constexpr int ATTACK_COUNT = 2;
    static constexpr float TURN_TIME = 0.75f;
    // Closer than this to its target, a walker picks the next one.
    static constexpr float ARRIVE_DISTANCE = 0.1f;

    glm::vec3 centerPoint{0.0f};
    float radius = 10.0f;
    bool CanRotato = false;
    float rotatoSpeed = 1.5f;  // degrees per frame
    float moveSpeed = 5.0f;    // units per second
    glm::vec3 rotatoDir{0.0f, 1.0f, 0.0f};
    glm::vec3 targetPosition{0.0f};
    bool isMove = false;
    bool CanMove = true;
    std::vector<eng::Handle<eng::Animator>> animators;
    float curTime = 0.0f;
    float jumpTime = 3.5f;
    float runTime = 5.0f;
    glm::vec3 cameraOffest{0.0f};

    CowMoveProxy() = default;
    CowMoveProxy(const CowMoveProxy& other);

    void StopMove() override;
    glm::vec3 CameraOffset() const override { return cameraOffest; }
    void StartMove();
    void StartWalk() { StartMove(); }
    void StartRotato();
    void EndRotato() { CanRotato = false; }
    void AttackOver();
    // Sets the trigger on every controller whose node is active.
    void PlayAni(const std::string& name);
    // A uniformly random point of the wander disc, at the node's height.
    glm::vec3 GetRandomPoint() const;

    void OnCloned(const CloneMap& map) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void CollectAnimators();
    void HookEvents();
    void TurnToTarget();

    eng::Tween turn_;
};
