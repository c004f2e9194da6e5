// The GL renderer in a hidden window. Skipped without a display; CTest also
// runs these under Xvfb (tests/e2e).
#include "engine/render/GLRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GLShader.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// Narrower than the design's aspect, so the canvas keeps the design width:
// 0.2 px per design unit.
constexpr int kW = 150, kH = 270;

class RenderGL : public ::testing::Test {
  protected:
    void SetUp() override {
        WindowConfig wc;
        wc.width = kW;
        wc.height = kH;
        wc.visible = false;
        wc.resizable = false;
        std::string error;
        window = DesktopWindow::Open(wc, &error);
        if (!window) GTEST_SKIP() << "no GL window here: " << error;
        clock = std::make_shared<ManualClock>();
        engine = std::make_unique<Engine>(EngineConfig{clock, std::make_shared<ManualWallClock>()});
        UiSystem::Get().SetScreenSize({float(kW), float(kH)});
        renderer = MakeGLRenderer(&error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        renderer.reset();
        engine.reset();
        window.reset();
    }

    Scene& scene() { return engine->scenes().active(); }
    void Draw() {
        clock->Advance(1.0 / 60.0);
        engine->Frame();
        renderer->RenderFrame(engine->scenes(), kW, kH);
        ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    // x, y from the top-left.
    glm::ivec3 At(int x, int y) const {
        const std::uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    Camera* SolidCamera(glm::vec4 colour) {
        Node* n = scene().CreateRoot("Camera");
        n->SetLocalPosition({0, 0, -5});
        auto* c = n->AddComponent<Camera>();
        c->clearFlags = CameraClear::SolidColor;
        c->backgroundColor = colour;
        c->cullingMask = ~(1u << kUILayer);
        return c;
    }
    Node* Canvas() {
        Node* n = scene().CreateRoot("Canvas");
        n->AddComponent<RectTransform>();
        n->AddComponent<eng::Canvas>()->Fit();
        n->AddComponent<CanvasScaler>();
        return n;
    }
    static Image* AddImage(Node* parent, const std::string& name, glm::vec2 pos, glm::vec2 size,
                           glm::vec4 colour) {
        Node* n = parent->AddChild(name);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        auto* img = n->AddComponent<Image>();
        img->SetColor(colour);
        return img;
    }

    std::unique_ptr<DesktopWindow> window;
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(RenderGL, ShadersBuildForDesktopAndForGles3) {
    for (auto dialect : {ShaderDialect::Desktop330, ShaderDialect::Es300}) {
        const std::pair<const char*, const char*> programs[] = {
            {shaders::kMeshVertex, shaders::kMeshFragment},
            {shaders::kSkyVertex, shaders::kSkyFragment},
            {shaders::kQuadVertex, shaders::kQuadFragment}};
        for (auto [vs, fs] : programs) {
            std::string error;
            GLuint p = BuildProgram(vs, fs, dialect, &error);
            EXPECT_NE(p, 0u) << error;
            glDeleteProgram(p);
        }
    }
}

// Left-handed: a box in front of the camera (z forward) shows; the light on
// its face comes from the direction the light shines; x grows to the right.
TEST_F(RenderGL, WorldCameraDrawsLitMeshesLeftHanded) {
    SolidCamera({0, 0, 0, 1});
    Node* sun = scene().CreateRoot("Sun");
    sun->AddComponent<Light>();
    sun->SetLocalEulerAngles({0, 0, 0});  // shining along +z, straight at the faces we see
    Node* right = scene().CreateRoot("Right");
    right->SetLocalPosition({1.2f, 0, 0});
    right->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
    Node* behind = scene().CreateRoot("Behind");
    behind->SetLocalPosition({0, 0, -10});  // behind the camera: never seen
    behind->AddComponent<MeshRenderer>()->color = {0, 1, 0, 1};
    Draw();
    glm::ivec3 c = At(kW / 2 + int(1.2f / (2 * 5 * 0.57735f) * kH), kH / 2);
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.g, 40);
    EXPECT_EQ(At(kW / 4, kH / 2), glm::ivec3(0, 0, 0));
    EXPECT_EQ(At(kW / 2, 5), glm::ivec3(0, 0, 0));
    // Turned away from the light, the same face is only lit by the ambient.
    sun->SetLocalEulerAngles({0, 180, 0});
    Draw();
    glm::ivec3 dim = At(kW / 2 + int(1.2f / (2 * 5 * 0.57735f) * kH), kH / 2);
    EXPECT_LT(dim.r, c.r - 60);
    EXPECT_GT(dim.r, 20);
    // An unlit mesh shows its own colour whatever the light does.
    auto* glow = right->GetComponent<MeshRenderer>();
    glow->unlit = true;
    glow->color = {0.9f, 0.5f, 0.1f, 1};
    Draw();
    EXPECT_EQ(At(kW / 2 + int(1.2f / (2 * 5 * 0.57735f) * kH), kH / 2), glm::ivec3(230, 128, 26));
}

// The light's rim brightens a sphere towards its outline and leaves the
// middle (facing the camera) as it was.
TEST_F(RenderGL, RimLightBrightensTheSilhouetteOnly) {
    SolidCamera({0, 0, 0, 1});
    Node* sun = scene().CreateRoot("Sun");
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.0f;  // ambient only: the rim is all that differs
    Node* ball = scene().CreateRoot("Ball");
    ball->SetLocalScale(glm::vec3(4.0f));
    ball->AddComponent<MeshRenderer>()->mesh = MeshKind::Sphere;
    // A ball of radius 2 seen from 5 away fills the cone of half-angle asin(2 / 5).
    const int radius = int(std::tan(std::asin(0.4f)) / 0.57735f * kH / 2);
    // The top of the outline: the portrait frame is too narrow for the sides.
    const int edgeY = kH / 2 - radius + 3;
    Draw();
    const glm::ivec3 centre = At(kW / 2, kH / 2), edge = At(kW / 2, edgeY);
    light->rim = 1.0f;
    Draw();
    const glm::ivec3 rimCentre = At(kW / 2, kH / 2), rimEdge = At(kW / 2, edgeY);
    EXPECT_LE(std::abs(rimCentre.r - centre.r), 2);
    EXPECT_GT(rimEdge.r, edge.r + 25);
    EXPECT_GT(rimEdge.b, edge.b + 25);
}

// A frame kept for a screenshot is multisampled: a slanted edge blends into
// the background over a row of in-between pixels instead of stepping.
TEST_F(RenderGL, SlantedEdgesAreSmoothed) {
    renderer->captureQuality = true;
    SolidCamera({0, 0, 0, 1});
    scene().CreateRoot("Sun")->AddComponent<Light>();
    Node* box = scene().CreateRoot("Box");
    box->SetLocalEulerAngles({0, 0, 30});
    box->SetLocalScale({2, 2, 0.1f});
    box->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
    Draw();
    const int face = At(kW / 2, kH / 2).r;
    ASSERT_GT(face, 120);
    int between = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int r = At(x, y).r;
            between += r > 25 && r < face - 25;
        }
    EXPECT_GT(between, 100);
}

// What no camera sees is not drawn, and counted; moving a parent brings its
// meshes back into view (their cached world boxes follow).
TEST_F(RenderGL, MeshesOutOfViewAreCulledUntilTheyComeIntoView) {
    SolidCamera({0, 0, 0, 1});
    scene().CreateRoot("Sun")->AddComponent<Light>();
    Node* seen = scene().CreateRoot("Seen");
    seen->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
    Node* far = scene().CreateRoot("Far");
    far->SetLocalPosition({40, 0, 0});
    Node* crate = far->AddChild("Crate");
    crate->AddComponent<MeshRenderer>()->color = {0, 1, 0, 1};
    crate->AddChild("Lid")->AddComponent<MeshRenderer>()->color = {0, 1, 0, 1};
    // A wide floor whose middle is out of view still shows its near edge.
    Node* floor = scene().CreateRoot("Floor");
    floor->SetLocalPosition({8, -1, 0});
    floor->AddComponent<MeshRenderer>()->mesh = MeshKind::Plane;
    Draw();
    EXPECT_EQ(renderer->stats().meshes, 2);
    EXPECT_EQ(renderer->stats().culled, 2);

    far->SetLocalPosition({0, 1.2f, 0});
    Draw();
    EXPECT_EQ(renderer->stats().meshes, 4);
    EXPECT_EQ(renderer->stats().culled, 0);
    EXPECT_GT(At(kW / 2, kH / 2 - int(1.2f / (2 * 5 * 0.57735f) * kH)).g, 100);
}

// A still world goes out merged by look, looking as it did mesh by mesh;
// what is out of view is still culled, a region at a time.
TEST_F(RenderGL, StillMeshesAreMergedAndLookAsTheyDidAlone) {
    SolidCamera({0, 0, 0, 1});
    scene().CreateRoot("Sun")->AddComponent<Light>()->rim = 0.5f;
    const struct {
        MeshKind kind;
        glm::vec3 at;
        glm::vec4 colour;
        bool flat, unlit;
    } meshes[] = {
        // Pairs of a look in one region each (regions start at the origin).
        {MeshKind::Box, {-0.8f, 0.5f, 0}, {1, 0, 0, 1}, false, false},
        {MeshKind::Sphere, {-0.8f, 1.8f, 0}, {1, 0, 0, 1}, true, false},
        {MeshKind::Cylinder, {0.8f, 0.6f, 0}, {0.2f, 0.4f, 1, 1}, false, false},
        {MeshKind::Torus, {0.8f, 2.0f, 0}, {0.2f, 0.4f, 1, 1}, false, false},
        {MeshKind::Wedge, {0, -1.5f, 0}, {1, 1, 0, 1}, false, true},
        {MeshKind::Box, {40, 0, 0}, {1, 1, 1, 1}, false, false},  // out of view
    };
    for (const auto& m : meshes) {
        Node* n = scene().CreateRoot("Mesh");
        n->SetLocalPosition(m.at);
        n->SetLocalEulerAngles({20, 30, 0});
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = m.kind;
        r->color = m.colour;
        r->flatShading = m.flat;
        r->unlit = m.unlit;
    }
    Draw();
    const std::vector<std::uint8_t> alone = pixels;
    const int drawsAlone = renderer->stats().drawCalls;
    for (std::uint32_t i = 0; i < MeshBatch::kSettleFrames; ++i) Draw();
    EXPECT_LT(renderer->stats().drawCalls, drawsAlone);
    EXPECT_EQ(renderer->stats().meshes, 5);
    EXPECT_EQ(renderer->stats().culled, 1);
    int differ = 0, lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int most = 0;
        for (size_t k = 0; k < 3; ++k)
            most = std::max(most, std::abs(pixels[i + k] - alone[i + k]));
        differ += most > 8;
        lit += alone[i] + alone[i + 1] + alone[i + 2] > 0;
    }
    ASSERT_GT(lit, kW * kH / 10);
    EXPECT_LE(differ, kW * kH / 200);
}

// A merged mesh that moves, changes colour or goes shows as it is now from
// the next frame on, and after settling again too.
TEST_F(RenderGL, AMergedMeshThatMovesChangesOrGoesShowsAsItIsNow) {
    enum class Change { Move, Recolour, Hide, Disable };
    for (const Change change : {Change::Move, Change::Recolour, Change::Hide, Change::Disable}) {
        SCOPED_TRACE(int(change));
        TearDown();
        SetUp();
        SolidCamera({0, 0, 0, 1});
        scene().CreateRoot("Sun")->AddComponent<Light>();
        Node* left = scene().CreateRoot("Left");
        left->SetLocalPosition({-0.8f, 0, 0});
        left->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
        Node* right = scene().CreateRoot("Right");
        right->SetLocalPosition({0.8f, 0, 0});
        auto* mesh = right->AddComponent<MeshRenderer>();
        mesh->color = {0, 1, 0, 1};
        for (std::uint32_t i = 0; i <= MeshBatch::kSettleFrames; ++i) Draw();
        const int leftX = kW / 2 - 37, rightX = kW / 2 + 37, up = kH / 2 - 70;
        ASSERT_GT(At(rightX, kH / 2).g, 60);
        switch (change) {
            case Change::Move:
                right->SetLocalPosition({0.8f, 1.5f, 0});
                break;
            case Change::Recolour:
                mesh->color = {0, 0, 1, 1};
                break;
            case Change::Hide:
                right->SetActive(false);
                break;
            case Change::Disable:
                mesh->SetEnabled(false);
                break;
        }
        for (std::uint32_t frame : {1u, MeshBatch::kSettleFrames + 1}) {
            SCOPED_TRACE(frame);
            for (std::uint32_t i = 0; i < frame; ++i) Draw();
            EXPECT_GT(At(leftX, kH / 2).r, 60);
            const glm::ivec3 there = At(rightX, kH / 2), above = At(rightX, up);
            switch (change) {
                case Change::Move:
                    EXPECT_EQ(there, glm::ivec3(0));
                    EXPECT_GT(above.g, 60);
                    break;
                case Change::Recolour:
                    EXPECT_GT(there.b, 60);
                    EXPECT_EQ(there.g, 0);
                    break;
                case Change::Hide:
                case Change::Disable:
                    EXPECT_EQ(there, glm::ivec3(0));
                    break;
            }
        }
    }
}

TEST(SoftwareRenderer, IsToldByItsName) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false}};
    for (auto [name, cpu] : cases) EXPECT_EQ(GLRenderer::IsSoftwareRenderer(name), cpu) << name;
}

TEST_F(RenderGL, SkyGradientRunsFromBottomToTop) {
    Camera* cam = SolidCamera({0, 0, 0, 1});
    cam->clearFlags = CameraClear::Sky;
    cam->skyTop = {0, 0, 1, 1};
    cam->skyBottom = {1, 0, 0, 1};
    Draw();
    EXPECT_GT(At(kW / 2, 2).b, 240);
    EXPECT_GT(At(kW / 2, kH - 3).r, 240);
    glm::ivec3 mid = At(kW / 2, kH / 2);
    EXPECT_NEAR(mid.r, 128, 12);
    EXPECT_NEAR(mid.b, 128, 12);
}

// Canvases: later siblings on top, group opacity blends, a scroll viewport
// clips its content, and a sprite that cannot load draws nothing.
TEST_F(RenderGL, CanvasDrawsInSiblingOrderWithOpacityAndClipping) {
    SolidCamera({0, 0, 0, 1});
    Node* canvas = Canvas();
    // 150 px wide: 0.2 px per design unit.
    AddImage(canvas, "Under", {0, 0}, {500, 500}, {1, 0, 0, 1});
    AddImage(canvas, "Over", {0, 0}, {250, 250}, {0, 0, 1, 1});
    Image* half = AddImage(canvas, "Half", {0, 400}, {500, 100}, {1, 1, 1, 1});
    half->node()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* view = AddImage(canvas, "View", {0, -400}, {200, 100}, {0, 0, 0, 0});
    view->node()->AddComponent<RectMask2D>();
    AddImage(view->node(), "Wide", {0, 0}, {700, 100}, {0, 1, 0, 1});
    ScopedLogCapture log;
    Image* broken = AddImage(canvas, "Broken", {-300, 0}, {100, 100}, {1, 1, 1, 1});
    broken->spriteName = "Atlas/Nowhere/missing";
    Draw();
    EXPECT_EQ(At(kW / 2, kH / 2), glm::ivec3(0, 0, 255));       // over
    EXPECT_EQ(At(kW / 2 + 35, kH / 2), glm::ivec3(255, 0, 0));  // under, outside the top one
    glm::ivec3 grey = At(kW / 2, kH / 2 - 80);                  // half-transparent white on black
    EXPECT_NEAR(grey.r, 128, 3);
    EXPECT_GT(At(kW / 2, kH / 2 + 80).g, 250);                     // inside the viewport
    EXPECT_EQ(At(kW / 2 + 30, kH / 2 + 80), glm::ivec3(0, 0, 0));  // clipped
    EXPECT_EQ(At(kW / 2 - 60, kH / 2), glm::ivec3(0, 0, 0));       // the broken sprite
    ASSERT_FALSE(log->entries.empty());
    EXPECT_NE(log->entries[0].message.find("Atlas/Nowhere/missing"), std::string::npos);
    Draw();  // logged once, not every frame
    EXPECT_EQ(log->entries.size(), 1u);
}

// Sprite pages start small and double as sprites arrive: what was on a page
// before it grew draws exactly as before (plain quads use page 0 too).
TEST_F(RenderGL, SpritesDrawTheSameAfterTheirPageGrows) {
    SolidCamera({0, 0, 0, 1});
    Node* canvas = Canvas();
    AddImage(canvas, "Coin", {-180, 0}, {300, 300}, {1, 1, 1, 1})->spriteName = "Atlas/UI/coin_02";
    AddImage(canvas, "Plain", {180, 0}, {300, 300}, {1, 0.5f, 0.25f, 1});
    Draw();
    const std::vector<std::uint8_t> before = pixels;
    EXPECT_NE(At(kW / 2 - 36, kH / 2), glm::ivec3(0, 0, 0)) << "the coin is not drawn";
    // Larger than a first page by itself.
    AddImage(canvas, "Disc", {0, -550}, {150, 150}, {1, 1, 1, 1})->spriteName =
        "Atlas/UI/wheel_disc";
    Draw();
    Draw();  // the first frame after it drew what was queued before the page grew
    EXPECT_NE(At(kW / 2, kH / 2 + 110), glm::ivec3(0, 0, 0)) << "the disc is not drawn";
    int worst = 0;
    for (int y = 0; y < kH / 2 + 60; ++y)
        for (int x = 0; x < kW * 4; ++x) {
            const size_t i = size_t(y) * size_t(kW) * 4 + size_t(x);
            worst = std::max(worst, std::abs(int(pixels[i]) - int(before[i])));
        }
    EXPECT_LE(worst, 1);
}

// A mesh under a canvas is drawn by the UI camera in sibling order: over the
// image before it, under the image after it.
TEST_F(RenderGL, MeshesUnderACanvasDrawInSiblingOrder) {
    SolidCamera({0, 0, 0, 1});
    Node* canvas = Canvas();
    AddImage(canvas, "Back", {0, 0}, {700, 1000}, {0, 0, 1, 1});
    Node* model = canvas->AddChild("Model");
    model->AddComponent<RectTransform>();
    model->SetLocalScale({300, 300, 300});  // design units, like its siblings
    model->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
    AddImage(canvas, "Front", {100, 0}, {100, 100}, {0, 1, 0, 1});
    Draw();
    glm::ivec3 centre = At(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 60);
    EXPECT_LT(centre.b, 30);
    EXPECT_EQ(At(kW / 2 + 20, kH / 2), glm::ivec3(0, 255, 0));
    EXPECT_EQ(At(kW / 2, kH / 2 - 90), glm::ivec3(0, 0, 255));  // the back, above the model
}

// A world-space canvas is drawn by the world camera, behind nearer meshes.
TEST_F(RenderGL, WorldSpaceCanvasesSitInTheWorld) {
    SolidCamera({0, 0, 0, 1});
    Node* n = scene().CreateRoot("Sign");
    n->SetActive(false);  // the canvas wakes up already knowing it is in the world
    n->AddComponent<RectTransform>()->SetSizeDelta({300, 300});
    n->AddComponent<eng::Canvas>()->renderMode = RenderMode::WorldSpace;
    n->SetLocalScale(glm::vec3(0.01f));  // 3 × 3 world units at the origin
    n->SetActive(true);
    Node* img = n->AddChild("Green");
    img->AddComponent<RectTransform>()->Stretch();
    img->AddComponent<Image>()->SetColor({0, 1, 0, 1});
    Node* box = scene().CreateRoot("Box");
    box->SetLocalPosition({0.8f, 0, -1});
    box->SetLocalScale({0.6f, 0.6f, 0.6f});
    box->AddComponent<MeshRenderer>()->color = {1, 0, 0, 1};
    Draw();
    EXPECT_EQ(At(kW / 2 - 20, kH / 2), glm::ivec3(0, 255, 0));
    glm::vec3 boxPx =
        scene().roots()[0]->GetComponent<Camera>()->WorldToScreenPoint({0.8f, 0, -1}, kW, kH);
    glm::ivec3 hidden = At(int(boxPx.x), int(boxPx.y));
    EXPECT_GT(hidden.r, 60);
    EXPECT_EQ(hidden.g, 0);
    EXPECT_EQ(At(2, 2), glm::ivec3(0, 0, 0));  // outside the sign
}

struct FocusProbe : Component {
    ENG_COMPONENT(FocusProbe)
    std::vector<bool> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f); }
};

// SDL events become pointer events (mouse -1, fingers by slot), wheel steps,
// focus notifications and, for a close, the end of the loop.
TEST_F(RenderGL, WindowEventsReachInputAndFocus) {
    auto* probe = scene().CreateRoot("Probe")->AddComponent<FocusProbe>();
    InputQueue q;
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(e);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 10;
    m.button.y = 20;
    push(m);
    SDL_Event mv{};
    mv.type = SDL_MOUSEMOTION;
    mv.motion.x = 30;
    mv.motion.y = 40;
    push(mv);
    m.type = SDL_MOUSEBUTTONUP;
    m.button.x = 30;
    m.button.y = 40;
    push(m);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 777;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    push(f);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 2;
    w.wheel.preciseY = 2.0f;
    push(w);
    EXPECT_TRUE(window->PumpEvents(engine.get(), &q));
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
    auto ev = q.Drain();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].phase, PointerPhase::Down);
    EXPECT_EQ(ev[0].id, InputQueue::kMouseId);
    EXPECT_EQ(ev[0].position, glm::vec2(10, 20) * float(window->drawableWidth()) / float(kW));
    EXPECT_EQ(ev[1].phase, PointerPhase::Move);
    EXPECT_EQ(ev[2].phase, PointerPhase::Up);
    EXPECT_EQ(ev[3].id, 0);  // first finger slot
    EXPECT_EQ(ev[3].position,
              glm::vec2(0.5f * window->drawableWidth(), 0.25f * window->drawableHeight()));
    EXPECT_EQ(q.pointersDown(), 1);
    EXPECT_FLOAT_EQ(q.TakeWheel(), 2.0f);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(window->PumpEvents(engine.get(), &q));
    EXPECT_TRUE(window->closeRequested());
}

// A full screen of widgets goes out in a few draw calls.
TEST_F(RenderGL, AFullScreenOfWidgetsIsBatched) {
    SolidCamera({0, 0, 0, 1});
    Node* canvas = Canvas();
    for (int i = 0; i < 500; ++i)
        AddImage(canvas, "I" + std::to_string(i),
                 {float(i % 25) * 30 - 360, float(i / 25) * 60 - 600}, {28, 28}, {1, 1, 1, 1});
    for (int i = 0; i < 100; ++i) {
        Node* n = canvas->AddChild("T" + std::to_string(i));
        n->AddComponent<RectTransform>()->SetSizeDelta({150, 40});
        n->GetComponent<RectTransform>()->SetAnchoredPosition(
            {float(i % 5) * 150 - 300, float(i / 5) * 60 - 600});
        n->AddComponent<Text>()->SetText("Gold " + std::to_string(i));
    }
    Draw();
    EXPECT_EQ(renderer->stats().quads, 500);
    EXPECT_EQ(renderer->stats().texts, 100);
    EXPECT_LE(renderer->stats().drawCalls, 12);
}

}  // namespace
}  // namespace eng
