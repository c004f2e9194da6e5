#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "engine/ui/EventSystem.h"
#include "presentation/CowMoveProxy.h"
#include "support/CameraFixture.h"
#include "world/HomeSceneView.h"
#include "world/WorldComponents.h"

namespace {

using CameraTest = CameraFixture;

struct AnchorCase {
    UpgradeType scene;
    int level;
    const char* anchor;
    std::vector<int> owned;  // tasks owned before the start
    float behind;            // CameraOffset of the scene's last owned task
};

// Each scene and scene level has its anchor; the camera stands behind it by
// the offset of the scene's last owned task, tilted for the small framing.
TEST_F(CameraTest, TheCameraStandsAtTheAnchorOfTheSceneAndLevelInView) {
    const std::vector<AnchorCase> cases = {
        {UpgradeType::Exercise, 0, "Exercise/Level0", {}, 0.0f},
        {UpgradeType::Exercise, 2, "Exercise/Level2", {}, 0.0f},
        {UpgradeType::Home, 0, "Home/Level0", {100, 101, 102, 103}, 1.5f},
        {UpgradeType::Rank, 3, "Rank/Level3", {}, 0.0f},
    };
    const char* names[] = {"Home", "Exercise", "Rank", "Battle"};
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.anchor);
        MakeEngine();
        for (int id : c.owned) LocalSave::SetInt("Task_" + std::to_string(id) + "_World0_Level", 1);
        LocalSave::SetInt(
            std::string("Scene_") + names[static_cast<int>(c.scene)] + "_World0_SceneLevel",
            c.level);
        Boot();
        if (c.scene != UpgradeType::Exercise) Show(c.scene);
        eng::Node* anchor = Anchor(c.anchor);
        ASSERT_NE(anchor, nullptr);
        EXPECT_VEC3_NEAR(cam()->position(), Behind(*anchor, c.behind), 1e-3f);
        EXPECT_NEAR(Signed(cam()->eulerAngles().x),
                    Signed(anchor->eulerAngles().x) + camera().changeAngleOffset, 1e-2f);
        EXPECT_NEAR(Signed(cam()->eulerAngles().y), Signed(anchor->eulerAngles().y), 1e-2f);
        EXPECT_EQ(camera().m_camera->fieldOfView, camera().small_Camera_Fov);
        // The home is a room on a plain colour; the other scenes are outdoors.
        const bool room = c.scene == UpgradeType::Home;
        EXPECT_EQ(camera().m_camera->clearFlags,
                  room ? eng::CameraClear::SolidColor : eng::CameraClear::Sky);
        glm::vec4 want = ToolMgr::Instance().HexToColor(room ? CameraMgr::ROOM_BACKGROUND_COLOR
                                                             : CameraMgr::OUT_BACKGROUND_COLOR);
        want.a = 0.0f;
        EXPECT_EQ(camera().m_camera->backgroundColor, want);
        EXPECT_EQ(Errors(), 0);
        Shutdown();
    }
}

// A level change of the scene in view moves the camera to that level's anchor.
TEST_F(CameraTest, ALevelChangeMovesTheCameraToTheNewLevelsAnchor) {
    Boot();
    world().GetSceneInfo(UpgradeType::Exercise)->SetScene(1);
    Step(0.5);
    EXPECT_VEC3_NEAR(cam()->position(), Anchor("Exercise/Level1")->position(), 1e-3f);
}

struct SwoopCase {
    UpgradeType from;
    float start;  // x at the change, from the anchor's
    float pass;   // x after 0.25 s
};

// The swoop comes in from the side of the scene left behind, overshoots a
// little and settles on the anchor; drags wait for it.
TEST_F(CameraTest, TheSwoopComesInFromTheSideAndSettlesOnTheNewAnchor) {
    for (const SwoopCase& c : {SwoopCase{UpgradeType::Rank, 0.15f, -0.05f},
                               SwoopCase{UpgradeType::Home, -0.15f, 0.05f}}) {
        SCOPED_TRACE(static_cast<int>(c.from));
        Boot();
        Show(c.from);
        Step(0.5);
        const float x = Anchor("Exercise/Level0")->position().x;
        world().SetCurInSceneIndex(static_cast<int>(UpgradeType::Exercise));
        EXPECT_NEAR(cam()->position().x, x + c.start, 1e-4f);
        EXPECT_TRUE(camera().isChanging);
        Step(0.25);
        EXPECT_NEAR(cam()->position().x, x + c.pass, 2e-3f);
        Step(0.2);
        EXPECT_NEAR(cam()->position().x, x, 1e-4f);
        EXPECT_FALSE(camera().isChanging);
        Shutdown();
    }
}

// Folding the upgrade panel tilts the camera up by the framing offset and
// narrows the view; unfolding undoes both. A scene change meanwhile keeps
// the framing the panel asks for.
TEST_F(CameraTest, FoldingThePanelGivesTheBigFramingAndUnfoldingTheSmallOne) {
    Boot();
    const float base = Signed(Anchor("Exercise/Level0")->eulerAngles().x);
    Send::SendMsg(SendType::CameraFarChange, ObjArray{true, 0.3f});
    Step(0.15);
    EXPECT_TRUE(camera().isChanging);
    EXPECT_GT(camera().m_camera->fieldOfView, 60.0f);
    EXPECT_LT(camera().m_camera->fieldOfView, 70.0f);
    Step(0.2);
    EXPECT_FALSE(camera().isChanging);
    EXPECT_NEAR(Signed(cam()->eulerAngles().x), base, 1e-2f);
    EXPECT_FLOAT_EQ(camera().m_camera->fieldOfView, 60.0f);

    Send::SendMsg(SendType::CameraFarChange, ObjArray{false, 0.3f});
    Step(0.35);
    EXPECT_NEAR(Signed(cam()->eulerAngles().x), base + 17.0f, 1e-2f);
    EXPECT_FLOAT_EQ(camera().m_camera->fieldOfView, 70.0f);

    Send::SendMsg(SendType::CameraFarChange, ObjArray{true, 0.3f});
    Step(0.35);
    world().SetCurInSceneIndex(static_cast<int>(UpgradeType::Home));
    EXPECT_NEAR(Signed(cam()->eulerAngles().x), Signed(Anchor("Home/Level0")->eulerAngles().x),
                1e-2f);
    EXPECT_FLOAT_EQ(camera().m_camera->fieldOfView, 60.0f);
}

struct DragCase {
    glm::vec2 finger;  // screen pixels, y down
    glm::vec2 want;    // the scene centre afterwards: local x, y (pan) or pitch, yaw (orbit)
};

// On the home tab a drag pans: 300 pixels are three units, the centre (and
// the camera hanging under it) stops at its limits, and the release hangs
// the camera back where it was.
TEST_F(CameraTest, OnTheHomeTabADragPansWithinTheLimits) {
    Boot();
    SelectTab(UpgradeType::Home);
    Show(UpgradeType::Home);
    eng::Node* centre = view().GetCurSceneCenter();
    eng::Node* parent = cam()->parent();
    const glm::vec3 rest = centre->localPosition();
    const glm::vec3 home = cam()->position();
    const std::vector<DragCase> cases = {
        {{300, 0}, {-2.0f, 0.0f}},                              // asks for -3
        {{-150, 0}, {1.5f, 0.0f}},  {{-600, 0}, {4.0f, 0.0f}},  // asks for 6
        {{0, -300}, {0.0f, -1.0f}},                             // finger up: asks for -3
        {{0, 100}, {0.0f, 1.0f}},                               // finger down
        {{0, 300}, {0.0f, 2.0f}},                               // asks for 3
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.finger.x) + "," + std::to_string(c.finger.y));
        centre->GetComponent<CameraPosProxy>()->Reset();
        const glm::vec3 camStart = cam()->position();
        const glm::vec3 centreStart = centre->position();
        DragBy(c.finger);
        EXPECT_NEAR(centre->localPosition().x, c.want.x, 1e-3f);
        EXPECT_NEAR(centre->localPosition().y, c.want.y, 1e-3f);
        EXPECT_NEAR(centre->localPosition().z, rest.z, 1e-4f);
        EXPECT_VEC3_NEAR(cam()->position() - camStart, centre->position() - centreStart, 1e-3f);
        EXPECT_EQ(cam()->parent(), parent);
    }
    // Turning back to the home undoes the pan.
    Show(UpgradeType::Exercise);
    Show(UpgradeType::Home);
    EXPECT_VEC3_NEAR(centre->localPosition(), rest, 1e-5f);
    EXPECT_VEC3_NEAR(cam()->position(), home, 1e-3f);
}

// On any other tab a drag orbits the camera around the scene centre, 20
// degrees per 300 pixels, at most 10 degrees each way; the camera stays level.
TEST_F(CameraTest, OnOtherTabsADragOrbitsTheHallWithinTenDegrees) {
    Boot();
    eng::Node* centre = view().GetCurSceneCenter();
    const float reach = glm::length(cam()->position() - centre->position());
    const std::vector<DragCase> cases = {
        {{75, 0}, {0.0f, 5.0f}},     {{600, 0}, {0.0f, 10.0f}},  // asks for 40
        {{-300, 0}, {0.0f, -10.0f}},                             // asks for -20
        {{0, -75}, {-5.0f, 0.0f}},                               // finger up
        {{0, 300}, {10.0f, 0.0f}},                               // finger down, asks for 20
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.finger.x) + "," + std::to_string(c.finger.y));
        centre->SetLocalEulerAngles(glm::vec3(0.0f));
        DragBy(c.finger);
        EXPECT_NEAR(Signed(centre->localEulerAngles().x), c.want.x, 1e-2f);
        EXPECT_NEAR(Signed(centre->localEulerAngles().y), c.want.y, 1e-2f);
        EXPECT_NEAR(glm::length(cam()->position() - centre->position()), reach, 1e-3f);
        EXPECT_NEAR(Signed(cam()->eulerAngles().z), 0.0f, 1e-2f);
    }
    // Turning away and back faces the centre forward again.
    Show(UpgradeType::Home);
    Show(UpgradeType::Exercise);
    EXPECT_VEC3_NEAR(centre->localEulerAngles(), glm::vec3(0.0f), 1e-3f);
}

// A scripted move has the camera: drags wait. Two fingers are not a drag.
TEST_F(CameraTest, ADragDoesNothingDuringAFlightOrWithTwoFingers) {
    Boot();
    eng::Node* centre = view().GetCurSceneCenter();
    eng::Node* parent = cam()->parent();
    camera().CameraFocusOn(cam()->position() + glm::vec3(0, 0, 5), nullptr);
    DragBy({300, 0});
    EXPECT_VEC3_NEAR(centre->localEulerAngles(), glm::vec3(0.0f), 1e-3f);
    Step(2.0);
    EXPECT_FALSE(camera().isChanging);

    input().Press(kMiddle, 0);
    input().Press(kMiddle + glm::vec2(100, 0), 1);
    for (int i = 1; i <= 8; ++i) {
        input().Move(kMiddle + glm::vec2(40.0f * i, 0), 0);
        Frames(1);
    }
    EXPECT_VEC3_NEAR(centre->localEulerAngles(), glm::vec3(0.0f), 1e-3f);
    input().Release(kMiddle + glm::vec2(320, 0), 0);
    input().Release(kMiddle + glm::vec2(100, 0), 1);
    EXPECT_EQ(cam()->parent(), parent);
}

// In the battle arena the camera rides along with the cow at the cow's own
// offset; leaving the arena lets it go.
TEST_F(CameraTest, TheCowIsFollowedInTheArenaAndLeftThereOnLeaving) {
    Boot();
    Show(UpgradeType::Battle);
    eng::Node* cow = view().GetCharTran();
    ASSERT_NE(cow, nullptr);
    const glm::vec3 offset = cow->GetComponent<CowMoveProxy>()->cameraOffest;
    EXPECT_TRUE(camera().isFollow);
    EXPECT_VEC3_NEAR(cam()->position(), cow->position() + offset, 1e-3f);
    cow->SetPosition(cow->position() + glm::vec3(2, 0, 3));
    Frames(1);
    EXPECT_VEC3_NEAR(cam()->position(), cow->position() + offset, 1e-3f);

    Show(UpgradeType::Exercise);
    EXPECT_FALSE(camera().isFollow);
    const glm::vec3 there = cam()->position();
    EXPECT_VEC3_NEAR(there, Anchor("Exercise/Level0")->position(), 1e-3f);
    cow->SetPosition(cow->position() + glm::vec3(2, 0, 3));
    Frames(1);
    EXPECT_VEC3_NEAR(cam()->position(), there, 1e-5f);
}

// A grown scene pulls the camera back when the tab orbits; on the home tab
// the camera stays where the player panned it.
TEST_F(CameraTest, AnOffsetCheckGlidesBackOnlyWhenDraggingOrbits) {
    for (UpgradeType tab : {UpgradeType::Exercise, UpgradeType::Home}) {
        SCOPED_TRACE(static_cast<int>(tab));
        Boot();
        SelectTab(tab);
        Buy(111);
        Buy(112);  // the hall's last owned task now pulls back by 0.25
        Step(0.5);
        const glm::vec3 before = cam()->position();
        Send::SendMsg(SendType::CheckCameraOffset);
        Step(0.25);
        const glm::vec3 want =
            tab == UpgradeType::Exercise ? Behind(*Anchor("Exercise/Level0"), 0.25f) : before;
        if (tab == UpgradeType::Exercise) {
            EXPECT_GT(glm::length(cam()->position() - before), 1e-3f);  // on its way
        }
        Step(0.3);
        EXPECT_VEC3_NEAR(cam()->position(), want, 1e-3f);
        Shutdown();
    }
}

// A new piece of furniture appears only once the camera has flown to it;
// the camera then comes back to where it stood.
TEST_F(CameraTest, ANewPieceOfFurnitureWaitsForTheCamera) {
    Boot();
    SelectTab(UpgradeType::Home);
    Show(UpgradeType::Home);
    const glm::vec3 home = cam()->position();
    auto& room = static_cast<HomeSceneView&>(*view().GetSceneView(UpgradeType::Home));
    eng::Node* rug = room.FurnitureRoot()->Find("Rug");
    ASSERT_NE(rug, nullptr);
    Buy(101);
    EXPECT_FALSE(rug->activeSelf());
    EXPECT_TRUE(camera().isChanging);
    Step(0.3);
    EXPECT_FALSE(rug->activeSelf());
    Step(0.25);
    EXPECT_TRUE(rug->activeSelf());
    EXPECT_VEC3_NEAR(cam()->position(), rug->position() + glm::vec3(-4.6f, 5.6f, -5.6f), 1e-3f);
    Step(1.1);
    EXPECT_VEC3_NEAR(cam()->position(), home, 1e-3f);
    EXPECT_FALSE(camera().isChanging);
    EXPECT_EQ(Errors(), 0);
}

// With reduced motion the camera cuts: no swoop at a scene change, the
// framing at once, and the flight to new furniture a cut there and back.
TEST_F(CameraTest, ReducedMotionCutsEveryFlight) {
    Boot();
    ToolMgr::Instance().reducedMotion = true;
    Show(UpgradeType::Rank);
    Step(0.5);
    world().SetCurInSceneIndex(static_cast<int>(UpgradeType::Exercise));
    EXPECT_NEAR(cam()->position().x, Anchor("Exercise/Level0")->position().x, 1e-4f);
    EXPECT_FALSE(camera().isChanging);

    Send::SendMsg(SendType::CameraFarChange, ObjArray{true, 0.3f});
    Frames(1);
    EXPECT_FLOAT_EQ(camera().m_camera->fieldOfView, 60.0f);
    Send::SendMsg(SendType::CameraFarChange, ObjArray{false, 0.3f});
    Frames(1);

    SelectTab(UpgradeType::Home);
    Show(UpgradeType::Home);
    const glm::vec3 home = cam()->position();
    auto& room = static_cast<HomeSceneView&>(*view().GetSceneView(UpgradeType::Home));
    eng::Node* rug = room.FurnitureRoot()->Find("Rug");
    ASSERT_NE(rug, nullptr);
    Buy(101);
    Frames(2);
    EXPECT_TRUE(rug->activeSelf());
    EXPECT_VEC3_NEAR(cam()->position(), rug->position() + glm::vec3(-4.6f, 5.6f, -5.6f), 1e-3f);
    Step(0.6);
    EXPECT_VEC3_NEAR(cam()->position(), home, 1e-3f);
    EXPECT_FALSE(camera().isChanging);
    ToolMgr::Instance().reducedMotion = false;
}

struct ScreenCase {
    int w, h;
};

// Portrait or landscape, tall or square: the cow of every scene stays in
// view, in the upper part of the picture that the open upgrade panel leaves.
TEST_F(CameraTest, EveryScenesCowStaysInViewOnAnyScreenShape) {
    Boot();
    for (UpgradeType scene :
         {UpgradeType::Home, UpgradeType::Exercise, UpgradeType::Rank, UpgradeType::Battle}) {
        Show(scene);
        const glm::vec3 cow = view().GetCharTran()->position();
        for (ScreenCase s : {ScreenCase{450, 800}, ScreenCase{450, 1000}, ScreenCase{1280, 720},
                             ScreenCase{800, 800}}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(scene)) + " at " + std::to_string(s.w) +
                         "x" + std::to_string(s.h));
            const glm::vec3 p = camera().m_camera->WorldToScreenPoint(cow, s.w, s.h);
            EXPECT_GT(p.z, 0.0f);
            EXPECT_GT(p.x, 0.05f * s.w);
            EXPECT_LT(p.x, 0.95f * s.w);
            EXPECT_GT(p.y, 0.05f * s.h);
            EXPECT_LT(p.y, 0.5f * s.h);
        }
    }
}

}  // namespace
