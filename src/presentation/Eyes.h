#pragma once
// A character's eyes: every three or four seconds the eye controller gets a
// random idle number (2 to 12) for one second, which its clips turn into a
// blink, a double blink, a glance or a squint.

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

class Eyes : public eng::Component {
    ENG_COMPONENT(Eyes)

    static constexpr const char* IDLE_NUM = "idleNum";

    float eyeOffset = 0.2f;
    float eyeScale = 1.0f;
    eng::Handle<eng::Animator> ani;  // on the child "eyes"
    eng::Handle<eng::Node> eyeL, eyeR;

    // Spreads the eyes to ±eyeOffset and sizes them to eyeScale, taking both
    // from the left eye the first time.
    void RefreshEye();

  protected:
    // The routine starts with each activation: it stops whenever the node
    // goes inactive, and a scene shown again still blinks.
    void OnEnable() override;

  private:
    eng::Routine Blink();
    void SetIdle(int value);
};
