#pragma once
// The real start-up with the shipped world: reach each scene's character and
// bring a scene into view so its characters wake.

#include <string>

#include "core/Send.h"
#include "engine/anim/Animator.h"
#include "support/GameFixture.h"
#include "world/BaseSceneView.h"
#include "world/UpgradeType.h"
#include "world/WorldInfo.h"
#include "world/WorldMgr.h"
#include "world/WorldView.h"

class SceneCharacters : public GameFixture {
  protected:
    WorldInfo& world() { return *WorldMgr::Instance().GetCurWorldInfo(); }
    BaseSceneView& view(UpgradeType t) {
        auto* v = dynamic_cast<WorldView*>(WorldMgr::Instance().CurWorldView());
        EXPECT_NE(v, nullptr);
        return *v->GetSceneView(t);
    }
    eng::Node* character(UpgradeType t) { return view(t).GetCharTran(); }
    // Brings the scene into view; its characters wake on the next frame.
    void Show(UpgradeType t) {
        Send::SendMsg(SendType::SelectScene, ObjArray{static_cast<int>(t)});
        Frames(1);
    }
    // The exercise hall's cow, awake: the hall opens with the first purchase.
    eng::Node* HallCow() {
        view(UpgradeType::Exercise).SetInitExercise(true);
        Frames(1);
        return character(UpgradeType::Exercise);
    }
    static eng::Animator* BodyAnim(eng::Node* character) {
        return character->Find("Cow")->GetComponent<eng::Animator>();
    }
};
