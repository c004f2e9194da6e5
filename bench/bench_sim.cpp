// The balance simulator's pace: simulated seconds of play per wall second
// with the greedy bot, at the device frame rate and at a coarse one.
#include <benchmark/benchmark.h>

#include "Sim.h"

namespace {

void BM_SimGreedy(benchmark::State& state) {
    sim::SimOptions o;
    o.hours = 1.0;  // long enough that start-up is a small share
    o.seed = 1;
    o.policy = sim::Policy::Greedy;
    o.fps = static_cast<double>(state.range(0));
    double played = 0.0;
    for (auto _ : state) {
        sim::SimResult r = sim::Run(o);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        played += r.stats.playSeconds;
        benchmark::DoNotOptimize(r.timeline.data());
    }
    state.counters["game_s_per_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimGreedy)->Arg(60)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
