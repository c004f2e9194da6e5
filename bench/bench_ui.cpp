// Costs of the UI: hit testing, layout rebuilds, and a window's animated open and close.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/assets/Content.h"
#include "engine/core/Engine.h"
#include "engine/platform/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Layout.h"
#include "launch/WindowComponents.h"
#include "support/TempDir.h"
#include "window_framework/BaseWindowWrapper.h"
#include "window_framework/KestovGraphicRaycaster.h"

namespace {

// Builds UI scenes on a manual clock and times three things apart: a raycast over many images, a
// forced layout pass, and a window that opens and closes with animation. Each benchmark gets its
// own engine and canvas from UiWorld, whose constructor sets the screen size before it fits the
// canvas. The hit test and the layout call their systems directly, while the window benchmark
// needs Frame to move the clock and carry the animation on.
struct UiWorld {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine{eng::EngineConfig{clock, std::make_shared<eng::ManualWallClock>()}};
    eng::Node* canvas = nullptr;

    UiWorld() {
        eng::UiSystem::Get().SetScreenSize({750, 1334});
        canvas = engine.scenes().active().CreateRoot("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>();
        canvas->GetComponent<eng::Canvas>()->Fit();
    }
    // Hands back the new node so that callers can chain the component they want onto it.
    eng::Node* Rect(eng::Node* parent, glm::vec2 pos, glm::vec2 size) {
        eng::Node* n = parent->AddChild("Item");
        auto* rt = n->AddComponent<eng::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return n;
    }
    void Frame() {
        clock->Advance(1.0 / 60.0);
        engine.Frame();
    }
};

// One pointer against 500 images (a 20 x 25 grid of overlapping tiles), the
// game's top-most-only hit tester and the standard one that lists every hit.
template <class Raycaster>
void HitTest500(benchmark::State& state) {
    UiWorld w;
    w.canvas->AddComponent<Raycaster>();
    // Tiles of 60 by 60 stand 38 apart across and 50 apart down, so neighbours overlap by 22 and
    // 10 and one point can lie on several of them.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 20; ++x)
            w.Rect(w.canvas, {-360.0f + x * 38.0f, -600.0f + y * 50.0f}, {60, 60})
                ->AddComponent<eng::Image>();
    eng::PointerEventData d;
    // Half of 750 by 1334, the middle of the screen.
    d.position = {375, 667};
    std::vector<eng::RaycastResult> hits;
    auto& es = eng::EventSystem::Get();
    for (auto _ : state) {
        es.RaycastAll(d, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
void BM_HitTest500_Kestov(benchmark::State& s) {
    HitTest500<KestovGraphicRaycaster>(s);
}
void BM_HitTest500_Standard(benchmark::State& s) {
    HitTest500<eng::GraphicRaycaster>(s);
}
BENCHMARK(BM_HitTest500_Kestov);
BENCHMARK(BM_HitTest500_Standard);

// A fitted vertical list of 300 rows (each with an icon and a label) laid out
// from scratch: the spacing alternates so that every row really moves.
void BM_LayoutRebuild300Rows(benchmark::State& state) {
    UiWorld w;
    eng::Node* list = w.Rect(w.canvas, {0, 0}, {700, 0});
    auto* rt = list->GetComponent<eng::RectTransform>();
    // With the pivot in the middle of the top edge, a change in height moves the bottom edge and
    // leaves the top in place.
    rt->SetPivot({0.5f, 1.0f});
    auto* vlg = list->AddComponent<eng::VerticalLayoutGroup>();
    vlg->childControlHeight = false;
    vlg->childForceExpandHeight = false;
    list->AddComponent<eng::ContentSizeFitter>()->verticalFit =
        eng::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 300; ++i) {
        eng::Node* row = w.Rect(list, {0, 0}, {0, 120});
        row->AddComponent<eng::Image>();
        w.Rect(row, {-250, 0}, {100, 100})->AddComponent<eng::Image>();
        w.Rect(row, {60, 0}, {400, 60})->AddComponent<eng::Text>()->SetText("Row");
    }
    float spacing = 0;
    for (auto _ : state) {
        // Only 0 and 4 are ever stored, so the exact comparison holds. The first pass uses 4, the
        // second 0. The rows add up to 300 * 120 = 36000, and a spacing of 4 adds 299 gaps, or
        // 1196, so the height reported at the end depends on whether the last pass was odd or
        // even.
        spacing = spacing == 0 ? 4.0f : 0.0f;
        vlg->spacing = spacing;
        eng::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    }
    state.counters["height"] = rt->size().y;
}
BENCHMARK(BM_LayoutRebuild300Rows);

// Adds no behaviour, so the base class and the window manager make up the cost. The JSON written
// below names this type as a component, so the two names must change together.
class BenchZoomWindow : public BaseWindowWrapper<BenchZoomWindow> {
    ENG_COMPONENT(BenchZoomWindow)
};

// OpenWindow, 0.3 s of frames while it scales and fades in, CloseWindow, 0.3 s out.
void BM_WindowOpenCloseScaleAndAlpha(benchmark::State& state) {
    namespace fs = std::filesystem;
    TempDir dir;
    // Works on a copy of the ui folder, so the extra window file never lands in the real content.
    fs::copy(eng::ContentRoot() + "/ui", dir / "ui", fs::copy_options::recursive);
    std::ofstream(dir / "ui/Win_BenchZoomWindow.json") << R"({
      "name": "BenchZoomWindow", "layer": 5, "rect": {"stretch": true},
      "components": [{"type": "BenchZoomWindow"},
        {"type": "WindowInfo", "openAnimType": "ScaleAndAlpha", "closeAnimType": "ScaleAndAlpha", "animTime": 0.3}],
      "children": [{"name": "Root", "layer": 5, "rect": {"sizeDelta": [600, 800]},
        "components": [{"type": "Image"}]}]})";
    // Must come before the window is first created, so that its JSON is looked up in the copy.
    eng::SetContentRoot(dir.path());
    {
        // The inner scope ends the engine before the singletons are reset and the content root is
        // changed back.
        UiWorld w;
        eng::RegisterEngineComponents();
        RegisterWindowComponents();
        eng::ComponentRegistry::Get().Register<BenchZoomWindow>();
        auto& mgr = WindowMgr::Instance();
        BenchZoomWindow::Instance();  // created once; the cost measured is open and close
        for (auto _ : state) {
            mgr.OpenWindow<BenchZoomWindow>();
            // Nineteen frames of 1/60 s are about 0.317 s, just past the animTime of 0.3. Eighteen
            // would land exactly on 0.3, where rounding could leave the animation unfinished. A
            // longer animTime needs more frames, here and after the close.
            for (int i = 0; i < 19; ++i) w.Frame();
            mgr.CloseWindow<BenchZoomWindow>();
            for (int i = 0; i < 19; ++i) w.Frame();
        }
        // A window still active here means the last close did not finish within its frames, so the
        // result is marked as an error instead of being reported.
        if (BenchZoomWindow::Instance()->node()->activeSelf()) state.SkipWithError("did not close");
    }
    ISingleton::ResetAll();
    // The directory object ends with this function, so the content root stops pointing at its path
    // first.
    eng::SetContentRoot("");
}
BENCHMARK(BM_WindowOpenCloseScaleAndAlpha)->Unit(benchmark::kMicrosecond);

}  // namespace
