// Amount formatting against the standard library's shortest conversion, the
// start-up table load, and translation lookups.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/ToolMgr.h"
#include "data/LanguageMgr.h"
#include "data/RefDataMgr.h"
#include "data/RefLanguage.h"
#include "data/RefTask.h"
#include "data/RefUnits.h"
#include "engine/core/Engine.h"

namespace {

// Amounts as the HUD sees them: from a few coins to the gold cap.
const std::vector<double>& Amounts() {
    // Built on the first call and kept, so later calls cost nothing and both formatting benchmarks
    // read the same numbers.
    static const std::vector<double> amounts = [] {
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> exponent(0.0, 308.0);
        std::vector<double> v(1024);
        // Exponents lie between 0 and 308, so amounts run from 1.7 to just under 1.7e308, which a
        // double still holds; an exponent of 2 gives 170.
        for (double& d : v) d = std::pow(10.0, exponent(rng)) * 1.7;
        return v;
    }();
    return amounts;
}

void LoadTablesOnce() {
    // One table stands for them all: if it has rows, the load has already run and is not repeated.
    if (RefUnits::cacheMap.empty()) RefDataMgr::Instance().InitBasic();
}

void BM_ACNum(benchmark::State& state) {
    LoadTablesOnce();
    const auto& amounts = Amounts();
    const ToolMgr& tool = ToolMgr::Instance();
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index because the list has 1024 entries: 1023 is the last, and 1024
        // reads entry 0 again. A new list size needs a new mask, here and in BM_ToChars.
        std::string s = tool.ACNum(amounts[i++ & 1023], false, 3);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ACNum);

void BM_ToChars(benchmark::State& state) {
    const auto& amounts = Amounts();
    char buf[64];
    size_t i = 0;
    for (auto _ : state) {
        auto r = std::to_chars(buf, buf + sizeof buf, amounts[i++ & 1023]);
        // to_chars writes no terminating zero, so the end comes from r.ptr.
        std::string s(buf, r.ptr);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ToChars);

void BM_LoadStartUpTables(benchmark::State& state) {
    for (auto _ : state) {
        RefDataMgr::Instance().InitBasic();
        benchmark::DoNotOptimize(RefTask::cacheMap.size());
    }
    state.counters["tasks"] = static_cast<double>(RefTask::cacheMap.size());
    state.counters["texts"] = static_cast<double>(RefLanguage::cacheMap.size());
}
BENCHMARK(BM_LoadStartUpTables)->Unit(benchmark::kMicrosecond);

void BM_GetValue(benchmark::State& state) {
    LoadTablesOnce();
    eng::Engine engine;  // the store behind the language choice
    LanguageMgr::Instance().SetCurLang(static_cast<int>(state.range(0)));
    std::vector<std::string> keys;
    for (const auto& [key, row] : RefLanguage::cacheMap) keys.push_back(key);
    // One absent key puts a failed lookup into every round, and keeps the modulo below from
    // dividing by zero.
    keys.push_back("No such key");
    size_t i = 0;
    for (auto _ : state) {
        std::string s = RefLanguage::GetValue(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_GetValue)->Arg(10)->Arg(40);

}  // namespace
