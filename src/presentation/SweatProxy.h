#pragma once
// Sweat drops on a character while the game runs sped up.

#include "core/Send.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Component.h"

class SweatProxy : public eng::Component {
    ENG_COMPONENT(SweatProxy)

    eng::Handle<eng::ParticleSystem> swearFx;  // on the same node

    SweatProxy() = default;
    SweatProxy(const SweatProxy& o) : eng::Component(o) {}

    void OnTimeScaleChange(ObjArray& objs);

  protected:
    void Start() override;

  private:
    void Apply(float multiplier);
    MsgConnection timeScale_;
};
