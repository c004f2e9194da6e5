#include "core/GameComponents.h"

#include "engine/assets/EngineComponents.h"
#include "window_framework/WindowComponents.h"

void RegisterGameComponents() {
    eng::RegisterEngineComponents();
    RegisterWindowComponents();
}
