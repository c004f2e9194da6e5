// The balance simulator's pace: simulated seconds of play per wall second
// with the greedy bot, as cowbell-sim runs by default (frames between the
// moments anything falls due run as one), at the device frame rate and at a
// coarse one, and with every frame on its own.
#include <benchmark/benchmark.h>

#include "Sim.h"

namespace {

void Play(benchmark::State& state, double hours, bool step) {
    sim::SimOptions o;
    o.hours = hours;
    o.seed = 1;
    o.policy = sim::Policy::Greedy;
    o.fps = static_cast<double>(state.range(0));
    o.step = step;
    double played = 0.0;
    long frames = 0;
    for (auto _ : state) {
        sim::SimResult r = sim::Run(o);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        played += r.stats.playSeconds;
        frames += r.stats.frames;
        benchmark::DoNotOptimize(r.timeline.data());
    }
    state.counters["game_s_per_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    state.counters["frames_per_game_s"] = static_cast<double>(frames) / played;
}

// The headline: the whole 8 hours the balance report plays.
void BM_SimGreedy(benchmark::State& state) {
    Play(state, 8.0, true);
}
BENCHMARK(BM_SimGreedy)->Arg(60)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every frame run on its own (--step off): an hour, long enough that
// start-up is a small share.
void BM_SimGreedyEveryFrame(benchmark::State& state) {
    Play(state, 1.0, false);
}
BENCHMARK(BM_SimGreedyEveryFrame)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
