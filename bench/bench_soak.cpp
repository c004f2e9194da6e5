// Memory over a long headless run: the game with its world and HUD, played
// on the frame clock for game days; the resident set is read after the
// first day and after the tenth. They should be equal within a megabyte.
//
// A game day is 86 400 game seconds (5.2 million frames). The ctest smoke
// sets COWBELL_SOAK_DAY_SECONDS to a few minutes of game time.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "BenchGame.h"

namespace {

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double DaySeconds() {
    if (const char* text = std::getenv("COWBELL_SOAK_DAY_SECONDS")) {
        double v = 0;
        const char* end = text + std::strlen(text);
        auto [p, ec] = std::from_chars(text, end, v);
        if (ec == std::errc{} && p == end && v > 0 && v <= 86400) return v;
    }
    return 86400.0;
}

void PlayDay(BenchGame& game, long frames) {
    for (long i = 0; i < frames; ++i) game.Frame();
}

void BM_SoakResidentMemory(benchmark::State& state) {
    const long frames = static_cast<long>(DaySeconds() * 60.0);
    for (auto _ : state) {
        BenchGame game;
        PlayDay(game, frames);
        const double first = ResidentMb();
        for (int day = 2; day <= 10; ++day) PlayDay(game, frames);
        const double last = ResidentMb();
        state.counters["rss_day1_MB"] = first;
        state.counters["rss_day10_MB"] = last;
        state.counters["growth_MB"] = last - first;
    }
    state.counters["game_seconds_per_day"] = DaySeconds();
}
BENCHMARK(BM_SoakResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
