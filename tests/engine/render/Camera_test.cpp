#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

class RenderCamera : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<Engine>(
            EngineConfig{std::make_shared<ManualClock>(), std::make_shared<ManualWallClock>()});
    }
    Camera* Make(const std::string& name) {
        return engine->scenes().active().CreateRoot(name)->AddComponent<Camera>();
    }
    std::unique_ptr<Engine> engine;
};

// Left-handed, y up, z forward: straight ahead is the centre, +x is right,
// +y is up (screen y grows downwards), and a ray from a screen point goes
// back through the world point it came from.
TEST_F(RenderCamera, PerspectiveProjectsLeftHandedAndRaysRoundTrip) {
    Camera* cam = Make("Cam");
    cam->node()->SetLocalPosition({-4, 5, -11});
    cam->node()->SetLocalEulerAngles({17, 10, 0});
    const int w = 450, h = 800;
    glm::vec3 ahead = cam->node()->position() + cam->node()->forward() * 10.0f;
    glm::vec3 s = cam->WorldToScreenPoint(ahead, w, h);
    EXPECT_NEAR(s.x, w / 2.0f, 1e-2f);
    EXPECT_NEAR(s.y, h / 2.0f, 1e-2f);
    EXPECT_NEAR(s.z, 10.0f, 1e-3f);
    glm::vec3 right = cam->WorldToScreenPoint(ahead + cam->node()->right(), w, h);
    glm::vec3 up = cam->WorldToScreenPoint(ahead + cam->node()->up(), w, h);
    EXPECT_GT(right.x, s.x);
    EXPECT_LT(up.y, s.y);
    for (glm::vec2 px : {glm::vec2(10, 20), glm::vec2(225, 400), glm::vec2(440, 790)}) {
        Ray r = cam->ScreenPointToRay(px, w, h);
        glm::vec3 p = r.origin + r.direction * 25.0f;
        glm::vec3 back = cam->WorldToScreenPoint(p, w, h);
        EXPECT_NEAR(back.x, px.x, 0.05f);
        EXPECT_NEAR(back.y, px.y, 0.05f);
    }
    // 60° vertical field of view: a point at 30° above the axis is on the top edge.
    cam->node()->SetLocalEulerAngles({0, 0, 0});
    glm::vec3 edge = cam->WorldToScreenPoint(
        cam->node()->position() + glm::vec3(0, std::tan(glm::radians(30.0f)), 1), w, h);
    EXPECT_NEAR(edge.y, 0.0f, 0.05f);
}

// The UI camera puts the canvas plane where the UI's own screen mapping says,
// on a portrait screen and on a landscape one (where the design area is a
// centred column and the camera sees past its sides).
TEST_F(RenderCamera, UiCameraAgreesWithTheCanvasMapping) {
    Camera* ui = Make("UI");
    Camera::MakeUICamera(*ui);
    for (glm::ivec2 screen : {glm::ivec2(450, 800), glm::ivec2(1280, 720)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        UiSystem::Get().SetScreenSize(glm::vec2(screen));
        for (glm::vec2 c :
             {glm::vec2(0, 0), glm::vec2(-375, 600), glm::vec2(200, -650), glm::vec2(375, 667)}) {
            glm::vec3 s =
                ui->WorldToScreenPoint(UiSystem::Get().CanvasToWorld(c), screen.x, screen.y);
            glm::vec2 want = UiSystem::Get().CanvasToScreen(c);
            EXPECT_NEAR(s.x, want.x, 0.01f);
            EXPECT_NEAR(s.y, want.y, 0.01f);
            // Every point of the design area is on the screen.
            EXPECT_GE(s.y, -0.01f);
            EXPECT_LE(s.y, screen.y + 0.01f);
        }
    }
    EXPECT_FALSE(ui->Sees(0));
    EXPECT_TRUE(ui->Sees(kUILayer));
}

TEST_F(RenderCamera, ACloneKeepsItsSettingsAndAnswersForItself) {
    Camera* cam = Make("Cam");
    cam->fieldOfView = 70;
    cam->orthographic = true;
    cam->orthographicSize = 3;
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    cam->depth = 4;
    cam->cullingMask = 6;
    cam->minAspect = 0.5f;
    auto copy = cam->node()->Clone();
    auto* c = copy->GetComponent<Camera>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->fieldOfView, 70);
    EXPECT_TRUE(c->orthographic);
    EXPECT_EQ(c->orthographicSize, 3);
    EXPECT_EQ(c->clearFlags, CameraClear::SolidColor);
    EXPECT_EQ(c->backgroundColor, cam->backgroundColor);
    EXPECT_EQ(c->cullingMask, 6u);
    EXPECT_EQ(c->minAspect, 0.5f);
    EXPECT_EQ(c->eventCamera().depth(), 4);
    cam->depth = 9;  // the copy's event view reads the copy, not the original
    EXPECT_EQ(c->eventCamera().depth(), 4);
}

// A picture framed for 9:16 keeps its width on a taller phone and its height
// on anything wider: the point on the framed side edge stays on screen.
TEST_F(RenderCamera, MinAspectKeepsTheFramedWidthOnNarrowerScreens) {
    Camera* cam = Make("Cam");
    cam->fieldOfView = 70;
    cam->minAspect = 9.0f / 16.0f;
    const float halfTan = std::tan(glm::radians(35.0f)) * cam->minAspect;
    const glm::vec3 sideEdge(halfTan, 0, 1);  // on the right edge at exactly 9:16
    const glm::vec3 topEdge(0, std::tan(glm::radians(35.0f)), 1);
    struct Case {
        int w, h;
        bool sideOnEdge, topOnEdge;
    };
    for (Case c :
         {Case{450, 800, true, true}, Case{450, 975, true, false}, Case{1280, 720, false, true}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const glm::vec3 side = cam->WorldToScreenPoint(sideEdge, c.w, c.h);
        const glm::vec3 top = cam->WorldToScreenPoint(topEdge, c.w, c.h);
        if (c.sideOnEdge) {
            EXPECT_NEAR(side.x, float(c.w), 0.05f);
        } else {
            EXPECT_LT(side.x, float(c.w) - 1);
        }
        if (c.topOnEdge) {
            EXPECT_NEAR(top.y, 0.0f, 0.05f);
        } else {
            EXPECT_GT(top.y, 1.0f);
        }
    }
    EXPECT_EQ(cam->EffectiveFieldOfView(2.0f), 70.0f);
    EXPECT_GT(cam->EffectiveFieldOfView(0.4f), 70.0f);
}

}  // namespace
}  // namespace eng
