// Amount texts as the HUD and the lists write them, beside std::to_chars on
// the same doubles: the ratio of the two is the figure to watch.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "core/ToolMgr.h"
#include "data/D2TableMgr.h"
#include "data/RefUnits.h"

namespace {

// The shipped table's size (the gold cap needs 101 steps), with short suffixes.
void PlugUnits() {
    static const bool plugged = [] {
        std::string text = "units\nUnitsID\tPart\n";
        for (int i = 0; i < 104; ++i) text += std::to_string(i) + "\tS" + std::to_string(i) + "\n";
        RefUnits::cacheMap.clear();
        D2TableMgr::LoadByTable(RefUnits::cacheMap,
                                D2TableMgr::LoadTableByText("units", text, 2, 3));
        RefUnits::PlugIntoToolMgr();
        return true;
    }();
    (void)plugged;
}

// Arg 0: below a thousand (written in full); 1: the first hours' amounts,
// 1e3 to 1e15; 2: late amounts up to the cap. Log-uniform, with the cents
// the economy's multipliers leave, so few land on a round number.
const std::vector<double>& Amounts(int range) {
    static std::vector<double> sets[3];
    std::vector<double>& v = sets[range];
    if (v.empty()) {
        const double lo[] = {0.0, 3.0, 15.0};
        const double hi[] = {3.0, 15.0, 307.0};
        std::mt19937_64 rng(17 + range);
        std::uniform_real_distribution<double> exp10(lo[range], hi[range]);
        for (int i = 0; i < 4096; ++i) v.push_back(std::pow(10.0, exp10(rng)));
    }
    return v;
}

void Report(benchmark::State& state, long allocsBefore) {
    state.counters["allocs/text"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - allocsBefore) / state.iterations());
}

void BM_ACNum(benchmark::State& state) {
    PlugUnits();
    ToolMgr& tool = ToolMgr::Instance();
    tool.notation = state.range(1) ? NumberNotation::Scientific : NumberNotation::Suffix;
    const std::vector<double>& amounts = Amounts(static_cast<int>(state.range(0)));
    size_t i = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        std::string text = tool.ACNum(amounts[i++ & 4095]);
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, before);
    tool.notation = NumberNotation::Suffix;
}
BENCHMARK(BM_ACNum)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"range", "sci"});

// The shortest round-trip text of the same doubles, into a buffer (its
// longest texts would not fit a string's own buffer).
void BM_ToChars(benchmark::State& state) {
    const std::vector<double>& amounts = Amounts(static_cast<int>(state.range(0)));
    size_t i = 0;
    const long before = g_allocations.load();
    for (auto _ : state) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, amounts[i++ & 4095]);
        benchmark::DoNotOptimize(buf);
        benchmark::DoNotOptimize(r.ptr);
    }
    Report(state, before);
}
BENCHMARK(BM_ToChars)->Arg(0)->Arg(1)->Arg(2)->ArgName("range");

}  // namespace
