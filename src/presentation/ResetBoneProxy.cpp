/*
 * Adds up frame time and restores the recorded pose when the sum reaches RESET_TIME, then counts
 * from zero again.
 */
#include "presentation/ResetBoneProxy.h"

#include "engine/time/Time.h"

void ResetBoneProxy::Update() {
    time += eng::Time::deltaTime();
    if (time < RESET_TIME) return;
    time = 0.0f;
    boneDic.Restore();
}
