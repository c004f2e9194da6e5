// Start-up as the player meets it, each against a process that does only the
// unavoidable part, run side by side: the headless game to its main state
// against a process that opens SQLite, the windowed game to its first shown
// frame against an SDL + GL window that clears and swaps once, and the peak
// resident memory of both. Every run is a fresh process on a fresh data
// folder (a first launch); times are spawn to exit. Windowed runs need a
// display (xvfb-run); without one they say so and skip.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace {

struct Outcome {
    bool ok = false;
    int exitCode = -1;
    double seconds = 0;
    double peakMb = 0;
    std::string log;  // what it wrote on stderr
};

Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const TempDir& dir) {
    Outcome o;
    std::vector<std::string> all{BinDir() + "/" + program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string logPath = dir / "stderr.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return o;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return o;
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.ok = o.exitCode == 0;
    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    o.log = text.str();
    // wait4's ru_maxrss would count the pages of this process too (spawned
    // programs start from a copy of it): each program logs its own peak.
    const std::string key = "Peak resident memory: ";
    if (const size_t at = o.log.rfind(key); at != std::string::npos)
        o.peakMb = std::strtod(o.log.c_str() + at + key.size(), nullptr);
    return o;
}

bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// The game's own log line, "... main state after 27.8 ms ...": the time from
// its start to the main state, without the spawn and the shutdown.
double LoggedMainMs(const std::string& log) {
    const std::string key = "main state after ";
    const size_t at = log.find(key);
    return at == std::string::npos ? -1.0 : std::strtod(log.c_str() + at + key.size(), nullptr);
}

// One program per benchmark, timed by hand, a fresh folder per run. The
// counter peak_rss_MB is the largest peak of the runs.
template <typename Args>
void Measure(benchmark::State& state, const std::string& program, Args args, bool windowed,
             double* mainMs = nullptr) {
    if (windowed && !HasDisplay()) {
        state.SkipWithError("skipped: no display (run under xvfb-run)");
        return;
    }
    double peak = 0, logged = 0;
    long runs = 0;
    for (auto _ : state) {
        TempDir dir;
        Outcome o = RunProgram(program, args(dir), dir);
        if (!o.ok) {
            const std::string why = program + " exited with " + std::to_string(o.exitCode) +
                                    (o.exitCode == 3 ? " (no display)" : "") + ": " +
                                    o.log.substr(0, 300);
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(o.seconds);
        peak = std::max(peak, o.peakMb);
        if (mainMs) logged += LoggedMainMs(o.log);
        ++runs;
    }
    state.counters["peak_rss_MB"] = peak;
    if (mainMs && runs) state.counters["logged_main_ms"] = logged / double(runs);
}

void BM_OpenSqliteProcess(benchmark::State& state) {
    Measure(
        state, "probe_sqlite", [](const TempDir& d) { return std::vector{d.path()}; }, false);
}
BENCHMARK(BM_OpenSqliteProcess)->Unit(benchmark::kMillisecond)->UseManualTime();

// One game second on the headless frame clock: the main state is reached in
// the first frame.
void BM_HeadlessBoot(benchmark::State& state) {
    double mainMs = 0;
    Measure(
        state, "cowbell",
        [](const TempDir& d) {
            return std::vector<std::string>{"--headless", "--seconds", "0.05", "--data-dir",
                                            d.path() + "/data"};
        },
        false, &mainMs);
}
BENCHMARK(BM_HeadlessBoot)->Unit(benchmark::kMillisecond)->UseManualTime();

// Peak memory over a minute of headless play (the frame clock runs it fast).
void BM_HeadlessPeakMemory(benchmark::State& state) {
    Measure(
        state, "cowbell",
        [](const TempDir& d) {
            return std::vector<std::string>{"--headless", "--seconds", "60", "--data-dir",
                                            d.path() + "/data"};
        },
        false);
}
BENCHMARK(BM_HeadlessPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_HelloWindowFirstFrame(benchmark::State& state) {
    Measure(
        state, "probe_window",
        [](const TempDir&) {
            return std::vector<std::string>{"--frames", "1"};
        },
        true);
}
BENCHMARK(BM_HelloWindowFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

// The engine's --seconds stops after the first frame that ends past it.
void BM_WindowedFirstFrame(benchmark::State& state) {
    Measure(
        state, "cowbell",
        [](const TempDir& d) {
            return std::vector<std::string>{"--seconds", "0.001", "--data-dir", d.path() + "/data"};
        },
        true);
}
BENCHMARK(BM_WindowedFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

// Three seconds on screen each: the game settles on its home scene.
void BM_HelloWindowPeakMemory(benchmark::State& state) {
    Measure(
        state, "probe_window",
        [](const TempDir&) {
            return std::vector<std::string>{"--seconds", "3"};
        },
        true);
}
BENCHMARK(BM_HelloWindowPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WindowedPeakMemory(benchmark::State& state) {
    Measure(
        state, "cowbell",
        [](const TempDir& d) {
            return std::vector<std::string>{"--seconds", "3", "--data-dir", d.path() + "/data"};
        },
        true);
}
BENCHMARK(BM_WindowedPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
