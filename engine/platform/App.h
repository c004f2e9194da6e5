#pragma once
// The frame loop of a program on the engine. Owns the engine, the data folder,
// the log file and the preference store, and turns SIGINT/SIGTERM and the
// end of a timed run into the quit step (so the last frame's writes commit).
// Windowed (the default): an SDL window with the GL renderer on the real
// clock. --headless: no SDL video at all, the null renderer, a manual clock.

#include <chrono>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/platform/AppOptions.h"

namespace eng {

class PrefStore;
class FolderLock;
class FileSink;
class LogSink;
class DesktopWindow;
class Renderer;
class ScriptPlayer;
class InputQueue;
struct AppControl;

class App {
  public:
    App(AppIdentity identity, AppOptions options);
    ~App();

    // Prepares the data folder, log file and store, opens the window (unless
    // headless) and makes the engine. Returns an error text (exit code 2) on
    // failure: no display, no OpenGL 3.3, an unreadable script, a data folder
    // another instance runs with, a save file that is busy or unreadable.
    std::optional<std::string> Init();

    Engine& engine() { return *engine_; }
    PrefStore& store() { return *store_; }
    const AppIdentity& identity() const { return identity_; }
    const AppOptions& options() const { return options_; }
    const std::string& dataDir() const { return dataDir_; }

    // Loads `firstScene` and runs frames until quit. Returns the exit code.
    // In the browser it returns at once and the page calls the frames: the
    // App must then outlive main.
    int Run(const std::string& firstScene);
    void RequestQuit() { quit_ = true; }

    // The store's file in the data folder.
    static constexpr const char* kStoreFile = "prefs.sqlite3";
    // "node/path\ttext" lines of every visible text.
    std::string VisibleTexts() const;
    // Screen pixels of a node's centre by its path from a root, when shown.
    std::optional<glm::vec2> NodeOnScreen(std::string_view path) const;
    // Every write on disk and the log folded into the main file: the page
    // calls it before it hides.
    void Flush();

    // Frames per second of the headless manual clock.
    static constexpr double kHeadlessStep = 1.0 / 60.0;
    // Frame rate while nobody can see the window.
    static constexpr double kHiddenFps = 4.0;

    DesktopWindow* window() { return window_.get(); }
    Renderer& renderer() { return *renderer_; }

  private:
    // One frame; false once the run must end.
    bool Step();
    // The dump of texts, the quit step and, in the browser, the last save.
    void Finish();
    void Shutdown();
    // Browser: tells the page that the save changed (or to copy it at once).
    void SyncStore(bool now = false);
    void DumpTexts(const std::string& file) const;
    void RenderStep();
    void ScriptStep();
    // Platform pointer events to the event system, for this frame's input phase.
    void ForwardInput();
    // Ends the run once the screenshot is written and the script has played.
    bool AutomationDone() const;

    AppIdentity identity_;
    AppOptions options_;
    std::string dataDir_;
    std::shared_ptr<ManualClock> manual_;
    std::shared_ptr<FileSink> fileLog_;
    std::shared_ptr<LogSink> stderrLog_;
    std::unique_ptr<FolderLock> lock_;  // held while the store may be open
    std::shared_ptr<PrefStore> store_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<DesktopWindow> window_;  // null when headless
    std::shared_ptr<Renderer> renderer_;
    std::unique_ptr<ScriptPlayer> script_;
    InputQueue* input_ = nullptr;
    AppControl* control_ = nullptr;
    bool screenshotDone_ = false;
    int exitCode_ = 0;
    bool quit_ = false;
    double elapsed_ = 0.0;
    std::uint64_t syncedCommits_ = 0;
    std::chrono::steady_clock::time_point next_;  // the window-less real-time loop's pace
};

}  // namespace eng
