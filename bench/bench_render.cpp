// Frame cost of a full UI screen (500 images, 100 texts) in a window with
// vsync off, against a loop that only clears and swaps; and what a text
// costs when its bitmap is cached and when it is not. The window benchmarks
// need a display (run under xvfb-run); without one they say so and skip.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "BenchWindow.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace {

// Measures a busy UI scene drawn to a real window beside a bare clear-and-swap loop, then text
// rendering through the cache with no window at all. The full-screen benchmark builds its scene
// once; each timed pass then advances the manual clock, runs the engine frame, renders and swaps,
// in that order. The text benchmarks differ in their input: the same runs every time, a new number
// each pass, or a new number after Chinese characters.
void BM_ClearAndSwap(benchmark::State& state) {
    ClearAndSwapLoop(state);
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullUiScreen(benchmark::State& state) {
    auto window = OpenBenchWindow(state);
    if (!window) return;
    window->SetVSync(0);
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine(eng::EngineConfig{clock, std::make_shared<eng::ManualWallClock>()});
    eng::UiSystem::Get().SetScreenSize({float(kBenchW), float(kBenchH)});
    std::string error;
    // Made after the window, since OpenGL calls need a current context.
    auto renderer = eng::MakeGLRenderer(&error);
    if (!renderer) {
        state.SkipWithError(("renderer: " + error).c_str());
        return;
    }
    auto& scene = engine.scenes().active();
    eng::Node* camNode = scene.CreateRoot("Camera");
    camNode->SetLocalPosition({0, 2, -8});
    // Clears the one bit of the UI layer, so the mask keeps every other layer.
    camNode->AddComponent<eng::Camera>()->cullingMask = ~(1u << eng::kUILayer);
    eng::Node* canvas = scene.CreateRoot("Canvas");
    canvas->AddComponent<eng::RectTransform>();
    canvas->AddComponent<eng::Canvas>()->Fit();
    canvas->AddComponent<eng::CanvasScaler>();
    const char* sprites[] = {"Atlas/UI/coin_02", "Atlas/UI/diamond_11", "Atlas/Common/btn_green",
                             ""};
    for (int i = 0; i < 500; ++i) {
        eng::Node* n = canvas->AddChild("Image");
        auto* rt = n->AddComponent<eng::RectTransform>();
        rt->SetSizeDelta({36, 36});
        // Twenty columns and 25 rows: image 23 is column 3 of row 1, at x = 3 * 37 - 350 = -239
        // and y = 50 - 620 = -570. The step of 37 leaves one unit between images 36 wide.
        rt->SetAnchoredPosition({float(i % 20) * 37 - 350, float(i / 20) * 50 - 620});
        auto* img = n->AddComponent<eng::Image>();
        img->spriteName = sprites[i % 4];
    }
    for (int i = 0; i < 100; ++i) {
        eng::Node* n = canvas->AddChild("Text");
        auto* rt = n->AddComponent<eng::RectTransform>();
        rt->SetSizeDelta({150, 40});
        // Five columns and 20 rows: text 7 is column 2 of row 1, at x = 0 and y = -538. The column
        // step equals the width, so neighbours touch without overlapping.
        rt->SetAnchoredPosition({float(i % 5) * 150 - 300, float(i / 5) * 62 - 600});
        auto* t = n->AddComponent<eng::Text>();
        t->fontSize = 24;
        // The number differs for each i, so no two of the texts are equal.
        t->SetText("Gold <color=#ffd23a>" + std::to_string(i * 37) + "</color>");
    }
    for (auto _ : state) {
        clock->Advance(1.0 / 60.0);
        engine.Frame();
        renderer->RenderFrame(engine.scenes(), kBenchW, kBenchH);
        window->Swap();
    }
    // A rate counter is divided by the elapsed time: 300 passes in 2 seconds show as 150.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer->stats().drawCalls;
}
BENCHMARK(BM_FullUiScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU side only: no display needed.
void BM_TextCacheHit(benchmark::State& state) {
    eng::TextCache cache;
    eng::TextStyle style;
    std::vector<eng::GlyphRun> runs{{"Income 12.5K/s", {1, 1, 1, 1}}, {" x2", {1, 0.8f, 0.2f, 1}}};
    // Fills the cache before timing starts, so even the first timed call repeats an earlier
    // request.
    cache.Render(runs, style);
    for (auto _ : state) benchmark::DoNotOptimize(cache.Render(runs, style));
}
BENCHMARK(BM_TextCacheHit);

void BM_TextCacheMiss(benchmark::State& state) {
    eng::TextCache cache;
    eng::TextStyle style;
    long n = 0;
    for (auto _ : state) {
        // The rising number makes every string new, so no pass can reuse the bitmap of an earlier
        // one.
        std::vector<eng::GlyphRun> runs{{"Income " + std::to_string(n++) + "/s", {1, 1, 1, 1}}};
        benchmark::DoNotOptimize(cache.Render(runs, style));
    }
}
BENCHMARK(BM_TextCacheMiss);

void BM_TextCacheMissCjk(benchmark::State& state) {
    eng::TextCache cache;
    eng::TextStyle style;
    long n = 0;
    for (auto _ : state) {
        std::vector<eng::GlyphRun> runs{{"训练你的奶牛 " + std::to_string(n++), {1, 1, 1, 1}}};
        benchmark::DoNotOptimize(cache.Render(runs, style));
    }
}
BENCHMARK(BM_TextCacheMissCjk);

}  // namespace
