// Costs of the camera: one frame of the main state with the camera standing
// over the hall or following the cow through the arena, and the camera's
// own frame step while it follows.
#include <benchmark/benchmark.h>

#include <memory>

#include "CountingAllocator.h"
#include "core/Singleton.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppContext.h"
#include "engine/store/PrefStore.h"
#include "launch/Launch.h"
#include "presentation/CameraMgr.h"
#include "support/TempDir.h"
#include "world/WorldMgr.h"
#include "world/WorldView.h"

namespace {

// The real start-up on the shipped content, headless, on a manual clock.
class Game {
  public:
    Game() {
        clock_ = std::make_shared<eng::ManualClock>();
        engine_ = std::make_unique<eng::Engine>(
            eng::EngineConfig{clock_, std::make_shared<eng::ManualWallClock>()});
        eng::PrefStore::Options o;
        o.path = dir_ / "prefs.sqlite3";
        o.durable = false;
        o.takeBackup = false;
        store_ = *eng::PrefStore::Open(o);
        engine_->Adopt(store_);
        engine_->AddSystem(eng::Phase::Commit, [s = store_] { s->Commit(); });
        engine_->Emplace<eng::AppContext>(eng::AppContext{dir_.path(), {}});
        RegisterGameScenes(*engine_);
        engine_->scenes().LoadScene("Main");
        Frame();
    }
    ~Game() {
        engine_->SendQuit();
        eng::FlushDestroyed();
        store_->Commit();
        engine_.reset();
        ISingleton::ResetAll();
    }
    void Frame() {
        clock_->Advance(1.0 / 60);
        engine_->Frame();
    }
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

  private:
    TempDir dir_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<eng::Engine> engine_;
    std::shared_ptr<eng::PrefStore> store_;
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
