// Costs of the camera: one frame of the main state with the camera standing
// over the hall or following the cow through the arena, and the camera's
// own frame step while it follows.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGame.h"
#include "CountingAllocator.h"
#include "presentation/CameraMgr.h"
#include "world/WorldMgr.h"
#include "world/WorldView.h"

namespace {

class Game : public BenchGame {
  public:
    // Turns to a scene and lets the swoop end.
    void Show(UpgradeType scene) {
        WorldMgr::Instance().CurWorldInfo()->SetCurInSceneIndex(static_cast<int>(scene));
        for (int i = 0; i < 60; ++i) Frame();
    }
    // The followed cow walks a little every frame.
    void Walk() {
        auto* view = dynamic_cast<WorldView*>(WorldMgr::Instance().CurWorldView());
        if (eng::Node* cow = view ? view->GetCharTran() : nullptr)
            cow->SetPosition(cow->position() + glm::vec3(0.0f, 0.0f, 0.01f));
    }
};

// Arg 0: the camera stands over the hall; 1: it follows the cow in the arena.
void BM_MainStateFrameWithCamera(benchmark::State& state) {
    Game game;
    const bool arena = state.range(0) != 0;
    game.Show(arena ? UpgradeType::Battle : UpgradeType::Exercise);
    const long before = g_allocations.load();
    for (auto _ : state) {
        if (arena) game.Walk();
        game.Frame();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}
BENCHMARK(BM_MainStateFrameWithCamera)->Arg(0)->Arg(1);

// The camera's frame step alone while it follows.
void BM_CameraFollowStep(benchmark::State& state) {
    Game game;
    game.Show(UpgradeType::Battle);
    const long before = g_allocations.load();
    for (auto _ : state) {
        game.Walk();
        CameraMgr::Instance().m_LateUpdate();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}
BENCHMARK(BM_CameraFollowStep);

}  // namespace
