// What a frame of the game screen costs in a window: the real start-up, the
// whole world and the HUD, drawn by the GL renderer and swapped, against a
// loop that only clears and swaps, in the same window size. CPU time is the
// process's, every thread counted (software GL draws on worker threads).
// Counters: draw calls, meshes drawn and meshes culled per frame, heap
// allocations per frame. The window benchmarks need a display (run under
// xvfb-run); without one they say so and skip.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "BenchGame.h"
#include "BenchWindow.h"
#include "CountingAllocator.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "world/WorldMgr.h"

namespace {

void BM_ClearAndSwap(benchmark::State& state) {
    ClearAndSwapLoop(state);
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Arg 0: the scene shown (0 home, 1 exercise hall, 2 rank stage, 3 battle
// arena); arg 1: 0 a new player, 1 every task owned (the fullest world).
void BM_GameScreen(benchmark::State& state) {
    auto window = OpenBenchWindow(state);
    if (!window) return;
    eng::Screen::width = kBenchW;
    eng::Screen::height = kBenchH;
    const bool owned = state.range(1) != 0;
    BenchGame game(false, [] {
        eng::UiSystem::Get().SetScreenSize({float(kBenchW), float(kBenchH)});
        eng::EventSystem::Get().SetScreenSize({float(kBenchW), float(kBenchH)});
    });
    if (owned) {
        for (TaskInfo* t : game.world().GetTaskMgr().AllTasks()) {
            LocalSave::SetInt(t->GetSaveKey(TaskInfo::LEVEL), 10);
            LocalSave::SetInt(t->GetSaveKey(TaskInfo::EXTRA_LEVEL), 5);
        }
        CurrencyMgr::Instance().SetGold(1e30);
        WorldMgr::Instance().LoadWorldData();
        WorldMgr::Instance().LoadWorld(0);
        for (int s = 0; s < game.world().SceneCount(); ++s)
            if (BaseSceneInfo* scene = game.world().GetSceneInfo(s)) scene->Unlock();
    }
    std::string error;
    auto renderer = eng::MakeGLRenderer(&error);
    if (!renderer) {
        state.SkipWithError(("renderer: " + error).c_str());
        return;
    }
    window->SetVSync(0);
    Send::SendMsg(SendType::SelectScene, ObjArray{static_cast<int>(state.range(0))});
    // The camera's swoop to the scene, and the world settling.
    for (int i = 0; i < 180; ++i) {
        game.Frame();
        renderer->RenderFrame(game.engine().scenes(), kBenchW, kBenchH);
        window->Swap();
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        game.Frame();
        renderer->RenderFrame(game.engine().scenes(), kBenchW, kBenchH);
        window->Swap();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) / n;
    const eng::RenderStats& st = renderer->stats();
    state.counters["draws"] = st.drawCalls;
    state.counters["meshes"] = st.meshes;
    state.counters["culled"] = st.culled;
}
BENCHMARK(BM_GameScreen)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
