#pragma once
// Puts a character's bones back in their asset pose once a minute, so
// nothing that physics or a cut-short clip moved stays crooked for long.

#include "engine/scene/Component.h"
#include "presentation/BonePose.h"

class ResetBoneProxy : public eng::Component {
    ENG_COMPONENT(ResetBoneProxy)

    static constexpr float RESET_TIME = 60.0f;

    BonePose boneDic;
    float time = 0.0f;

    void OnCloned(const CloneMap& map) override { boneDic.Remap(map); }

  protected:
    void Awake() override { boneDic.Record(*node()); }
    void Update() override;
};
