#pragma once
// The real start-up with the shipped world, seen through its camera: the
// scene in view, the camera's node and anchors, purchases as the item views
// make them, and pointer input on the world's touch area.

#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "economy/CurrencyMgr.h"
#include "engine/scene/Node.h"
#include "presentation/CameraMgr.h"
#include "support/GameFixture.h"
#include "world/TaskInfo.h"
#include "world/WorldInfo.h"
#include "world/WorldMgr.h"
#include "world/WorldView.h"

class CameraFixture : public GameFixture {
  protected:
    WorldInfo& world() { return *WorldMgr::Instance().GetCurWorldInfo(); }
    WorldView& view() { return *dynamic_cast<WorldView*>(WorldMgr::Instance().CurWorldView()); }
    CameraMgr& camera() { return CameraMgr::Instance(); }
    eng::Node* cam() { return CameraMgr::Instance().CameraNode(); }
    // "Exercise/Level2": a camera anchor by its name under CameraPosRoot.
    eng::Node* Anchor(const std::string& path) { return view().CameraPosRoot()->Find(path); }

    // Turns to a scene and lets the swoop settle.
    void Show(UpgradeType scene) {
        world().SetCurInSceneIndex(static_cast<int>(scene));
        Step(0.5);
    }
    void SelectTab(UpgradeType tab) { world().SetCurSelectIndex(static_cast<int>(tab)); }

    void Buy(int id) {
        TaskInfo& t = *world().GetTaskMgr().GetTask(id);
        CurrencyMgr::Instance().SetGold(std::max(CurrencyMgr::Instance().Gold(), t.GetCost()));
        const int n = t.GetUpgradeUpCount();
        CurrencyMgr::Instance().MinusCoin(t.GetCost());
        t.Upgrade(n);
    }

    // Where the camera stands `d` units behind an anchor in the small framing:
    // along the anchor's view tilted down by the framing's extra pitch.
    glm::vec3 Behind(const eng::Node& anchor, float d) {
        const glm::vec3 e = anchor.eulerAngles() + glm::vec3(camera().changeAngleOffset, 0, 0);
        return anchor.position() - eng::EulerToQuat(e) * glm::vec3(0, 0, 1) * d;
    }

    // A point of the world on the fixture's design-size screen, in pixels.
    // Above the upgrade panel, below the top bar: the world is what the finger meets.
    static constexpr glm::vec2 kMiddle{375.0f, 420.0f};
    // A finger moved by `finger` pixels (y down) across the middle of the screen.
    void DragBy(glm::vec2 finger) {
        input().Drag(kMiddle - finger * 0.5f, kMiddle + finger * 0.5f);
    }

    int Errors() {
        int n = 0;
        for (const auto& e : log().entries) n += e.level != eng::LogLevel::Info;
        return n;
    }
};

// Signed degrees, as the limits are written.
inline float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

#define EXPECT_VEC3_NEAR(a, b, tol)          \
    do {                                     \
        const glm::vec3 a_ = (a), b_ = (b);  \
        EXPECT_NEAR(a_.x, b_.x, tol) << "x"; \
        EXPECT_NEAR(a_.y, b_.y, tol) << "y"; \
        EXPECT_NEAR(a_.z, b_.z, tol) << "z"; \
    } while (0)
