/*
 * Hands engine component registration on to the motion components' own function.
 */
#include "engine/assets/EngineComponents.h"

#include "engine/anim/MotionComponents.h"

namespace eng {

void RegisterEngineComponents() {
    RegisterMotionComponents();
}

}  // namespace eng
