#pragma once
// The press-and-release squash of a button, with its click sound. Every
// button of the game gets one as it wakes (RegisterPresentationComponents).

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventData.h"

class ClickEffectProxy : public eng::Component,
                         public eng::IPointerDownHandler,
                         public eng::IPointerUpHandler {
    ENG_COMPONENT(ClickEffectProxy)

    ClickEffectProxy() = default;
    // A copy squashes its own node: no running tween comes along.
    ClickEffectProxy(const ClickEffectProxy& o)
        : eng::Component(o), scaleMul(o.scaleMul), startScale(o.startScale) {}

    static constexpr float SCALE_TIME = 0.1f;

    float scaleMul = 0.1f;
    eng::Tween scaleTW;
    glm::vec3 startScale{1.0f};

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;

  protected:
    void Awake() override;
    // A window closed under a held finger must not keep its button squashed.
    void OnDisable() override;

  private:
    void ScaleTo(const glm::vec3& to);
};
