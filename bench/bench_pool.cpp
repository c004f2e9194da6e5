// Handing out pooled instances against instantiating the template each time.
#include <benchmark/benchmark.h>

#include "data/ObjectPool.h"
#include "engine/core/Engine.h"
#include "launch/GameComponents.h"

namespace {

// Times a get and recycle round trip through the pool beside cloning a loaded prefab and
// destroying the clone. PoolWorld registers the components before the pool starts, and resets the
// singletons in its destructor body, while its engine member is still alive.
struct PoolWorld {
    PoolWorld() {
        RegisterGameComponents();
        ObjectPool::Instance().Init();
        parent = engine.scenes().active().CreateRoot("parent");
    }
    ~PoolWorld() { ISingleton::ResetAll(); }
    eng::Engine engine;
    eng::Node* parent = nullptr;
};

void BM_PoolGetRecycle(benchmark::State& state) {
    PoolWorld w;
    auto& pool = ObjectPool::Instance();
    // One untimed round trip comes first, so work needed just for the first request stays out of
    // the figure.
    pool.Recycle(pool.Get("Particle", "FxFly", w.parent, false), false);
    for (auto _ : state) {
        eng::Node* n = pool.Get("Particle", "FxFly", w.parent, true);
        benchmark::DoNotOptimize(n);
        pool.Recycle(n, false);
    }
}
BENCHMARK(BM_PoolGetRecycle);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    PoolWorld w;
    const eng::Node* tmpl = LocalAssetMgr::Instance().Load_Prefab("Particle/FxFly");
    for (auto _ : state) {
        eng::Node* n = w.parent->AddChild(tmpl->Clone());
        benchmark::DoNotOptimize(n);
        eng::DestroyNow(n);
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace
