#include "engine/platform/App.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/log/Log.h"
#include "engine/platform/AppContext.h"
#include "engine/store/PrefStore.h"

namespace eng {
namespace {
volatile std::sig_atomic_t g_signalled = 0;
void OnSignal(int) { g_signalled = 1; }
}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    engine_.reset();
    store_.reset();
    if (fileLog_) Log::RemoveSink(fileLog_);
    if (stderrLog_) Log::RemoveSink(stderrLog_);
}

std::optional<std::string> App::Init() {
    dataDir_ = ResolveDataDir(options_.dataDir);
    if (auto e = PrepareDataDir(dataDir_)) return e;

    stderrLog_ = std::make_shared<StderrSink>();
    Log::AddSink(stderrLog_);
    fileLog_ = std::make_shared<FileSink>(dataDir_ + "/cowbell.log");
    if (fileLog_->ok())
        Log::AddSink(fileLog_);
    else
        fileLog_.reset();

    std::string error;
    PrefStore::Options so;
    so.path = dataDir_ + "/prefs.sqlite3";
    auto store = PrefStore::Open(so, &error);
    if (!store) return "cannot open the save store in " + dataDir_ + ": " + error;
    store_ = std::move(store);

    EngineConfig cfg;
    if (options_.headless) {
        manual_ = std::make_shared<ManualClock>();
        cfg.clock = manual_;
    }
    engine_ = std::make_unique<Engine>(cfg);
    engine_->Adopt(store_);
    engine_->Emplace<AppContext>(AppContext{dataDir_, options_});
    engine_->AddSystem(Phase::Commit, [this] { store_->Commit(); });

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return std::nullopt;
}

int App::Run(const std::string& firstScene) {
    if (!engine_->scenes().LoadScene(firstScene)) {
        Log::Error("Unknown first scene " + firstScene);
        return 2;
    }
    const double limit = options_.seconds;
    double elapsed = 0.0;
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    while (!quit_ && !g_signalled) {
        if (limit >= 0 && elapsed >= limit - 1e-9) break;
        if (manual_) {
            manual_->Advance(kHeadlessStep);
            elapsed += kHeadlessStep;
            engine_->Frame();
        } else {
            engine_->Frame();
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            elapsed = engine_->time().realtimeSinceStartup();
        }
    }
    Shutdown();
    return 0;
}

void App::Shutdown() {
    engine_->SendQuit();
    FlushDestroyed();
    store_->Commit();
}

}  // namespace eng
