// 1000 running tweens stepped per frame: time per frame and heap allocations
// per frame (counted by replacing the global operator new in this program).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "CountingAllocator.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int kTweens = 1000;

struct World {
    std::shared_ptr<eng::ManualClock> clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine{eng::EngineConfig{clock, nullptr}};
    World() {
        eng::Node* root = engine.scenes().active().CreateRoot("Root");
        for (int i = 0; i < kTweens; ++i) {
            eng::Node* n = root->AddChild("Coin");
            // A mix of kinds, looping forever so that all of them stay alive.
            switch (i % 4) {
                case 0:
                    eng::DOLocalMove(n, {1, 2, 3}, 1.0f).SetLoops(-1, eng::LoopType::Yoyo);
                    break;
                case 1:
                    eng::DOScale(n, 2.0f, 0.5f).SetLoops(-1).SetEase(eng::Ease::InOutSine);
                    break;
                case 2:
                    eng::DOLocalRotate(n, {0, 90, 0}, 0.7f).SetLoops(-1);
                    break;
                default:
                    eng::DOLocalPath(n, {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 1.3f).SetLoops(-1);
                    break;
            }
        }
        Frame();  // starts them all (start values, path tables)
        Frame();
    }
    void Frame() {
        clock->Advance(1.0 / 60.0);
        engine.Frame();
    }
};

// The tween phase alone.
void BM_TweenStep1000(benchmark::State& state) {
    World w;
    eng::Tweens& tweens = eng::Tweens::Get();
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        tweens.Step();
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
    state.counters["tweens"] = tweens.activeCount();
}
BENCHMARK(BM_TweenStep1000);

// Whole frames with the same load (includes the engine's own frame work).
void BM_FrameWith1000Tweens(benchmark::State& state) {
    World w;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        w.Frame();
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
}
BENCHMARK(BM_FrameWith1000Tweens);

// Making and finishing short tweens in a steady stream reuses slots.
void BM_TweenChurn(benchmark::State& state) {
    World w;
    eng::Node* n = w.engine.scenes().active().CreateRoot("Spark");
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        eng::DOScale(n, 1.5f, 0.01f);
        w.Frame();
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(allocations) / double(state.iterations()));
}
BENCHMARK(BM_TweenChurn);

}  // namespace
