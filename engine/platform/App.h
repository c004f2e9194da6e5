#pragma once
// The frame loop of the game's programs. Owns the engine, the data folder,
// the log file and the preference store, and turns SIGINT/SIGTERM and the
// end of a timed run into the quit step (so the last frame's writes commit).

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/AppOptions.h"
#include "engine/platform/Engine.h"

namespace eng {

class PrefStore;
class FileSink;
class LogSink;

class App {
public:
    explicit App(AppOptions options);
    ~App();

    // Prepares the data folder, log file and store and makes the engine.
    // Returns an error text (exit code 2) on failure.
    std::optional<std::string> Init();

    Engine& engine() { return *engine_; }
    PrefStore& store() { return *store_; }
    const AppOptions& options() const { return options_; }
    const std::string& dataDir() const { return dataDir_; }

    // Loads `firstScene` and runs frames until quit. Returns the exit code.
    int Run(const std::string& firstScene);
    void RequestQuit() { quit_ = true; }

    // Frames per second of the headless manual clock.
    static constexpr double kHeadlessStep = 1.0 / 60.0;

private:
    void Shutdown();

    AppOptions options_;
    std::string dataDir_;
    std::shared_ptr<ManualClock> manual_;
    std::shared_ptr<FileSink> fileLog_;
    std::shared_ptr<LogSink> stderrLog_;
    std::shared_ptr<PrefStore> store_;
    std::unique_ptr<Engine> engine_;
    bool quit_ = false;
};

}  // namespace eng
