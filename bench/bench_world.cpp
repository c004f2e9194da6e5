// Costs of the idle economy: one frame of the main state with the whole
// world loaded, one purchase as the item views make it, and pricing every task.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "BenchGame.h"
#include "CountingAllocator.h"
#include "core/LocalSave.h"
#include "economy/CurrencyMgr.h"
#include "world/WorldMgr.h"

namespace {

class Game : public BenchGame {
  public:
    explicit Game(bool durable) : BenchGame(durable) {}

    // Every task owned at ten levels with all extra levels, and gold to spare.
    void OwnEverything() {
        for (TaskInfo* t : world().GetTaskMgr().AllTasks()) {
            LocalSave::SetInt(t->GetSaveKey(TaskInfo::LEVEL), 10);
            LocalSave::SetInt(t->GetSaveKey(TaskInfo::EXTRA_LEVEL), 5);
        }
        CurrencyMgr::Instance().SetGold(1e30);
        WorldMgr::Instance().LoadWorldData();
        WorldMgr::Instance().LoadWorld(0);
        store().Commit();
    }
};

// Arg 0: a new player; 1: every task owned. Payments fall once a second
// (every 60th frame); "allocs/frame" averages them in.
void BM_MainStateFrame(benchmark::State& state) {
    Game game(false);
    if (state.range(0)) game.OwnEverything();
    for (int i = 0; i < 120; ++i) game.Frame();
    const long before = g_allocations.load();
    for (auto _ : state) game.Frame();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}
BENCHMARK(BM_MainStateFrame)->Arg(0)->Arg(1);

// The frame step of the economy alone, between payments.
void BM_WorldFrameStep(benchmark::State& state) {
    Game game(false);
    game.OwnEverything();
    game.Frame();
    WorldInfo& world = game.world();
    const long before = g_allocations.load();
    for (auto _ : state) {
        world.incomeTimer.Reset();
        WorldMgr::Instance().m_Update();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}
BENCHMARK(BM_WorldFrameStep);

// Gold check, MinusCoin(GetCost()), Upgrade(GetUpgradeUpCount()) with their
// messages; Arg 1 also commits the store writes as the end of the frame does
// (durable, as the game runs).
void BM_Purchase(benchmark::State& state) {
    Game game(state.range(0) != 0);
    game.OwnEverything();
    TaskInfo& task = *game.world().GetTaskMgr().GetTask(111);
    const long before = g_allocations.load();
    for (auto _ : state) {
        CurrencyMgr& wallet = CurrencyMgr::Instance();
        if (wallet.Gold() < task.GetCost()) wallet.SetGold(1e30);
        const int n = task.GetUpgradeUpCount();
        wallet.MinusCoin(task.GetCost());
        task.Upgrade(n);
        if (state.range(0)) game.store().Commit();
    }
    state.counters["allocs/purchase"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}
BENCHMARK(BM_Purchase)->Arg(0)->Arg(1);

// What the upgrade list does on every gold change.
void BM_GetCostOfEveryTask(benchmark::State& state) {
    Game game(false);
    game.OwnEverything();
    const auto& tasks = game.world().GetTaskMgr().AllTasks();
    for (auto _ : state) {
        double sum = 0;
        for (const TaskInfo* t : tasks) sum += t->GetCost();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["tasks"] = static_cast<double>(tasks.size());
}
BENCHMARK(BM_GetCostOfEveryTask);

}  // namespace
