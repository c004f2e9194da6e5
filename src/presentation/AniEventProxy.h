#pragma once
// Sits on a character's child that plays clips: the clips' events
// ("StartWalk", "StartRotato", "EndRotato", "AttackOver") call whatever the
// character's mover hooked on.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

class AniEventProxy : public eng::Component, public eng::AnimationEventReceiver {
    ENG_COMPONENT(AniEventProxy)

    // The events a clip may fire here.
    static constexpr std::string_view kEvents[] = {"StartRotato", "EndRotato", "AttackOver",
                                                   "StartWalk"};

    AniEventProxy() = default;
    // Hooks belong to the live copy that made them; a copy hooks its own.
    AniEventProxy(const AniEventProxy& other) : eng::Component(other) {}

    using Action = std::function<void()>;
    std::vector<Action> StartRotatoAction;
    std::vector<Action> EndRotatoAction;
    std::vector<Action> AttackOverAction;
    std::vector<Action> StartWalkAction;

    void StartRotato() { Invoke(StartRotatoAction); }
    void EndRotato() { Invoke(EndRotatoAction); }
    void AttackOver() { Invoke(AttackOverAction); }
    void StartWalk() { Invoke(StartWalkAction); }

    void OnAnimationEvent(std::string_view method) override;

  private:
    static void Invoke(const std::vector<Action>& actions);
};
