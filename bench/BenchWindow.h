#pragma once
// The benchmark window, phone-sized, and the clear-and-swap loop the window
// figures are measured against.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

constexpr int kBenchW = 450, kBenchH = 800;

// No display: the benchmark is skipped with the reason.
inline std::unique_ptr<eng::DesktopWindow> OpenBenchWindow(benchmark::State& state) {
    eng::WindowConfig wc;
    wc.width = kBenchW;
    wc.height = kBenchH;
    wc.resizable = false;
    std::string error;
    eng::QualitySettings::vSyncCount = 0;
    auto w = eng::DesktopWindow::Open(wc, &error);
    if (!w) state.SkipWithError(("skipped: " + error).c_str());
    return w;
}

inline void ClearAndSwapLoop(benchmark::State& state) {
    auto window = OpenBenchWindow(state);
    if (!window) return;
    window->SetVSync(0);
    for (auto _ : state) {
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window->Swap();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
