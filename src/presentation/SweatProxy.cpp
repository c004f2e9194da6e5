/*
 * Plays the node's particle system while the speed multiplier is above 1 and stops it otherwise.
 * Start finds the system, subscribes to changes and applies the current multiplier; later values
 * arrive by message.
 */
#include "presentation/SweatProxy.h"

#include "engine/scene/Node.h"
#include "world/WorldMgr.h"

void SweatProxy::Start() {
    swearFx = node()->GetComponent<eng::ParticleSystem>();
    timeScale_ = MsgConnection(SendType::TimeScaleChange,
                               BroadcastCallBack::Bind<&SweatProxy::OnTimeScaleChange>(this));
    // A character first shown during a boost sweats from the start.
    Apply(WorldMgr::Instance().SpeedUpMul());
}

void SweatProxy::OnTimeScaleChange(ObjArray& objs) {
    // A message without a value counts as 1, which stops the sweat.
    Apply(Arg<float>(objs, 0, 1.0f));
}

void SweatProxy::Apply(float multiplier) {
    eng::ParticleSystem* fx = swearFx.Get();
    if (!fx) return;
    if (multiplier > 1.0f) {
        // Going from 2 to 3 leaves a running effect alone.
        if (!fx->isPlaying()) fx->Play();
    } else {
        fx->Stop();
    }
}
