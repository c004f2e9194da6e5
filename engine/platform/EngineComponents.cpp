/*
 * Calls the motion, render and UI registrations in turn, so a program needs just one call.
 */
#include "engine/platform/EngineComponents.h"

#include "engine/anim/MotionComponents.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiComponents.h"

namespace eng {

void RegisterEngineComponents() {
    RegisterMotionComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
}

}  // namespace eng
