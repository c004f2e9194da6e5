// Costs of the upgrade panel: a main-state frame with the panel open on the
// Exercise list (29 rows) while nothing it shows changes, and switching tabs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "BenchGame.h"
#include "CountingAllocator.h"
#include "core/LocalSave.h"
#include "economy/CurrencyMgr.h"
#include "game_windows/UpgradeWindow.h"
#include "world/GuideMgr.h"
#include "world/WorldMgr.h"

namespace {

// A returning player: the tutorial is behind them, half the exercise chain is
// owned, and the rest shows as previews and hidden rows.
class Game : public BenchGame {
  public:
    Game()
        : BenchGame(false, [] {
              for (int g = 1; g <= GuideMgr::GUIDE_COUNT; ++g)
                  LocalSave::SetInt(GuideTypeName(static_cast<GuideType>(g)), 1);
              LocalSave::SetInt(GuideMgr::GUIDE_OVER, 1);
              for (int id = 111; id <= 125; ++id)
                  LocalSave::SetInt("Task_" + std::to_string(id) + "_World0_Level",
                                    id <= 112 ? 10 : 160);
              LocalSave::SetString(CurrencyMgr::GOLD, "1000000000000");
          }) {
        for (int i = 0; i < 120; ++i) Frame();
    }
};

// Arg 0: frames as they come, a payment every 60th (the gold changes, the
// rows re-check their prices and find them the same); Arg 1: between
// payments only.
void BM_UpgradeWindowFrame(benchmark::State& state) {
    Game game;
    UpgradeWindow* window = UpgradeWindow::Instance();
    if (!window || !window->CurUpgradeView || window->CurUpgradeView->itemViewList.size() != 29) {
        state.SkipWithError("the upgrade window is not open on the Exercise list");
        return;
    }
    const bool betweenPayments = state.range(0) != 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        if (betweenPayments) game.world().incomeTimer.Reset();
        game.Frame();
    }
    state.counters["rows"] = static_cast<double>(window->CurUpgradeView->itemViewList.size());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}
BENCHMARK(BM_UpgradeWindowFrame)->Arg(0)->Arg(1);

// Every frame counted on its own, world alive, HUD and upgrade panel open:
// frames that pay income (once a second) and the rest. The HUD's flying
// money comes every three seconds and is part of the rest; a first showing
// of anything (a prefab loaded, a pool filled, the flying bonus's first
// flight after a game minute, the tip buttons the gifts bring out within
// three) happens in the warm-up.
void BM_FrameAllocations(benchmark::State& state) {
    Game game;
    for (int i = 0; i < 12000; ++i) game.Frame();
    long steadyFrames = 0, steadyAllocs = 0, steadyAllocating = 0;
    long payments = 0, paymentAllocs = 0, paymentMax = 0;
    for (auto _ : state) {
        const double gold = CurrencyMgr::Instance().Gold();
        const long before = g_allocations.load();
        game.Frame();
        const long n = g_allocations.load() - before;
        if (CurrencyMgr::Instance().Gold() != gold) {
            ++payments;
            paymentAllocs += n;
            paymentMax = std::max(paymentMax, n);
        } else {
            ++steadyFrames;
            steadyAllocs += n;
            steadyAllocating += n > 0;
        }
    }
    state.counters["allocs/steady"] =
        static_cast<double>(steadyAllocs) / static_cast<double>(std::max(1L, steadyFrames));
    state.counters["steady allocating"] = static_cast<double>(steadyAllocating);
    state.counters["steady frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs/payment"] =
        static_cast<double>(paymentAllocs) / static_cast<double>(std::max(1L, payments));
    state.counters["max/payment"] = static_cast<double>(paymentMax);
}
BENCHMARK(BM_FrameAllocations)->Iterations(20000);

// One payment alone, as the income tick makes it, with the panel and HUD
// told, and the store's commit at the end of its frame.
void BM_PaymentAllocations(benchmark::State& state) {
    Game game;
    for (int i = 0; i < 1200; ++i) game.Frame();
    const double income = game.world().PerSecondIncome;
    long most = 0;
    const long start = g_allocations.load();
    for (auto _ : state) {
        const long before = g_allocations.load();
        CurrencyMgr::Instance().AddCoin(income);
        game.store().Commit();
        most = std::max(most, g_allocations.load() - before);
    }
    state.counters["allocs/payment"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - start) / state.iterations());
    state.counters["max/payment"] = static_cast<double>(most);
}
BENCHMARK(BM_PaymentAllocations);

// What a payment makes the open list do: every row re-checks price, count and button.
void BM_UpgradeListGoldCheck(benchmark::State& state) {
    Game game;
    const long before = g_allocations.load();
    for (auto _ : state) Send::SendMsg(SendType::CheckUpgradeViewButton);
    state.counters["allocs/check"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / state.iterations());
}
BENCHMARK(BM_UpgradeListGoldCheck);

// A tap on the Home tab, then on the Exercise tab: the world turns, the list
// is swapped, the shown rows refresh. Lists are built on their first showing,
// before the timing starts.
void BM_SwitchTab(benchmark::State& state) {
    Game game;
    UpgradeWindow* window = UpgradeWindow::Instance();
    if (!window || !window->bottomSelectView) {
        state.SkipWithError("no upgrade window");
        return;
    }
    eng::Node* tabs = window->bottomSelectView->selectRoot.Get();
    auto press = [&](int tab) { tabs->GetChild(tab)->GetComponent<eng::Button>()->Press(); };
    press(0);
    press(1);
    game.Frame();
    int next = 0;
    for (auto _ : state) {
        press(next);
        next = 1 - next;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SwitchTab);

}  // namespace
