/*
 * Moves a character around the point where it woke and plays its random actions and attacks.
 * Update walks towards a random target while isMove is set, until the run time is up, and StopMove
 * then triggers an action. Animation events from the direct children call back into the mover to
 * start a spin or chain the next attack. Walking and spinning exclude each other through isMove,
 * and a timed turn faces each new target.
 */
#include "presentation/CowMoveProxy.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/Random.h"
#include "core/ToolMgr.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "presentation/AniEventProxy.h"

// The copied animator handles still refer to the original's children until OnCloned remaps them.
CowMoveProxy::CowMoveProxy(const CowMoveProxy& o)
    : ICowMove(o),
      centerPoint(o.centerPoint),
      radius(o.radius),
      CanRotato(o.CanRotato),
      rotatoSpeed(o.rotatoSpeed),
      moveSpeed(o.moveSpeed),
      rotatoDir(o.rotatoDir),
      targetPosition(o.targetPosition),
      isMove(o.isMove),
      CanMove(o.CanMove),
      animators(o.animators),
      curTime(o.curTime),
      jumpTime(o.jumpTime),
      runTime(o.runTime),
      cameraOffest(o.cameraOffest) {}  // a running turn stays with the original

void CowMoveProxy::Awake() {
    // The centre comes first, because GetRandomPoint measures from it.
    centerPoint = node()->position();
    targetPosition = GetRandomPoint();
    CollectAnimators();
    HookEvents();
}

void CowMoveProxy::CollectAnimators() {
    animators.clear();
    for (const auto& child : node()->children())
        if (eng::Animator* a = child->GetComponent<eng::Animator>()) animators.emplace_back(a);
}

// The callbacks hold a handle instead of a bare pointer, so an event that outlives the mover does
// nothing. Each call appends, so hooking twice would run each handler twice.
void CowMoveProxy::HookEvents() {
    const eng::Handle<CowMoveProxy> self(this);
    auto call = [self](void (CowMoveProxy::*method)()) {
        return [self, method] {
            if (CowMoveProxy* m = self.Get()) (m->*method)();
        };
    };
    for (const auto& child : node()->children()) {
        auto* events = child->GetComponent<AniEventProxy>();
        if (!events) continue;
        events->StartRotatoAction.push_back(call(&CowMoveProxy::StartRotato));
        events->EndRotatoAction.push_back(call(&CowMoveProxy::EndRotato));
        events->StartWalkAction.push_back(call(&CowMoveProxy::StartWalk));
        events->AttackOverAction.push_back(call(&CowMoveProxy::AttackOver));
    }
}

void CowMoveProxy::OnCloned(const CloneMap& map) {
    for (auto& a : animators) Remap(a, map);
}

glm::vec3 CowMoveProxy::GetRandomPoint() const {
    // Uniform over the disc: the radius goes with the square root of a uniform draw.
    const float angle = Random::Range(0.0f, 2.0f * 3.14159265f);
    // A draw of 0.25 gives 0.5: a quarter of the points fall within half the radius, which is a
    // quarter of the area.
    const float r = std::sqrt(Random::Value());
    const glm::vec2 p(std::cos(angle) * r, std::sin(angle) * r);
    return {centerPoint.x + p.x * radius, node()->position().y, centerPoint.z + p.y * radius};
}

void CowMoveProxy::TurnToTarget() {
    const glm::vec3 d = targetPosition - node()->position();
    // On top of the target there is no direction to face. Otherwise yaw is measured from +z, so a
    // target straight along +x gives 90 degrees.
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    turn_.Kill();
    turn_ = eng::DORotate(node(), {0.0f, yaw, 0.0f}, TURN_TIME);
}

void CowMoveProxy::Update() {
    const float dt = eng::Time::deltaTime();
    if (CanMove) {
        curTime += dt;
        // Clears isMove, so no step is taken in the frame where the time runs out.
        if (isMove && curTime >= runTime) StopMove();
        glm::vec3 pos = node()->position();
        if (isMove) {
            const glm::vec3 to = targetPosition - pos;
            const float dist = glm::length(to);
            const float step = moveSpeed * dt;
            // Lands exactly on the target instead of overshooting: with a step of 0.2 and 0.15
            // left, it takes the target. The tiny-distance test also keeps the division away from
            // zero.
            pos = dist <= step || dist < 1e-6f ? targetPosition : pos + to / dist * step;
            node()->SetPosition(pos);
        }
        if (glm::length(targetPosition - pos) < ARRIVE_DISTANCE) {
            targetPosition = GetRandomPoint();
            TurnToTarget();
        }
    }
    // A fixed step per frame, as the spin was tuned: faster frames spin faster.
    if (CanRotato && !isMove)
        node()->SetRotation(glm::angleAxis(glm::radians(rotatoSpeed), glm::normalize(rotatoDir)) *
                            node()->rotation());
}

void CowMoveProxy::StartMove() {
    // A repeated start during a walk must not reset the timer or change the target.
    if (isMove) return;
    isMove = true;
    curTime = 0.0f;
    targetPosition = GetRandomPoint();
    TurnToTarget();
}

void CowMoveProxy::StopMove() {
    // The spin stays off until the next StartRotato, even though isMove no longer blocks it.
    CanRotato = false;
    curTime = 0.0f;
    isMove = false;
    PlayAni("Action" + std::to_string(ToolMgr::RangeWithMax(1, ACTION_COUNT)));
}

void CowMoveProxy::StartRotato() {
    turn_.Kill();  // the spin owns the rotation from here
    rotatoDir = ToolMgr::RangeBool() ? glm::vec3(0, 1, 0) : glm::vec3(0, -1, 0);
    CanRotato = true;
}

void CowMoveProxy::AttackOver() {
    // Only a standing character chains attacks: each one that ends triggers another, picked at
    // random.
    if (CanMove) return;
    PlayAni("Attack" + std::to_string(ToolMgr::RangeWithMax(1, ATTACK_COUNT)));
}

void CowMoveProxy::PlayAni(const std::string& name) {
    // A character that has not woken yet (inactive in the asset) has not looked for them.
    if (!awoken()) CollectAnimators();
    for (auto& h : animators)
        if (eng::Animator* a = h.Get(); a && a->node()->activeInHierarchy()) a->SetTrigger(name);
}
