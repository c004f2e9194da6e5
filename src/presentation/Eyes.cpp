#include "presentation/Eyes.h"

#include <cmath>

#include "core/ToolMgr.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"

void Eyes::OnEnable() {
    if (!ani)
        if (eng::Node* eyes = node()->Find("eyes")) ani = eyes->GetComponent<eng::Animator>();
    SetIdle(0);  // a blink cut short by the last deactivation ends here
    StopCoroutine("Blink");
    // Blinks are only drawn: a headless run does not stop for them.
    eng::Engine::Get().routines().Start(Blink(), this, "Blink", eng::RoutineUse::Presentation);
}

eng::Routine Eyes::Blink() {
    for (;;) {
        co_await eng::WaitSeconds{float(ToolMgr::RangeWithMax(3, 4))};
        SetIdle(ToolMgr::RangeWithMax(2, 12));
        co_await eng::WaitSeconds{1.0f};
        SetIdle(0);
    }
}

void Eyes::SetIdle(int value) {
    if (eng::Animator* a = ani.Get()) a->SetInteger(IDLE_NUM, value);
}

void Eyes::RefreshEye() {
    // The left eye is measured while a handle is empty, not on later calls. A left eye at x = -0.3
    // gives eyeOffset 0.3, so the eyes go to -0.3 and 0.3.
    if (!eyeL || !eyeR) {
        eyeL = node()->Find("eyes/eye/eyeL");
        eyeR = node()->Find("eyes/eye/eyeR");
        if (!eyeL || !eyeR) return;
        eyeOffset = std::abs(eyeL->localPosition().x);
        eyeScale = eyeL->localScale().x;
    }
    glm::vec3 l = eyeL->localPosition(), r = eyeR->localPosition();
    eyeL->SetLocalPosition({-eyeOffset, l.y, l.z});
    eyeR->SetLocalPosition({eyeOffset, r.y, r.z});
    eyeL->SetLocalScale(glm::vec3(eyeScale));
    eyeR->SetLocalScale(glm::vec3(eyeScale));
}
