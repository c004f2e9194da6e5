#include "engine/platform/App.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sstream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/assets/Content.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/platform/AppContext.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Script.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiText.h"
#include "engine/store/FolderLock.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {
volatile std::sig_atomic_t g_signalled = 0;
#ifdef __EMSCRIPTEN__
App* g_pageApp = nullptr;  // the one the page's calls reach
#endif
void OnSignal(int) {
    g_signalled = 1;
}
}  // namespace

App::App(AppIdentity identity, AppOptions options)
    : identity_(std::move(identity)),
      options_(std::move(options)),
      lock_(std::make_unique<FolderLock>()) {}

App::~App() {
    Text::measurer = nullptr;
    engine_.reset();
    renderer_.reset();  // GL objects go while the context still exists
    window_.reset();
    store_.reset();
    lock_.reset();  // the last: the store is closed
    if (fileLog_) Log::RemoveSink(fileLog_);
    if (stderrLog_) Log::RemoveSink(stderrLog_);
}

std::optional<std::string> App::Init() {
#ifdef __GLIBC__
    // glibc raises its threshold for mapping a block of its own each time
    // such a block is freed; then the GL driver's textures and buffers land
    // in the heap, and the holes they leave never go back (about 9 MB of the
    // windowed peak). A fixed threshold keeps large blocks mapped.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    SetContentDirVariable(identity_.contentDirVariable);
    if (options_.headless && !options_.screenshot.empty())
        return "--screenshot needs the window and OpenGL; run without --headless (under xvfb-run "
               "where there is no display)";
    std::vector<ScriptAction> actions;
    if (!options_.script.empty()) {
        std::ifstream in(options_.script, std::ios::binary);
        if (!in) return "cannot read the script " + options_.script;
        std::stringstream text;
        text << in.rdbuf();
        if (auto e = ParseScript(text.str(), actions))
            return "script " + options_.script + ", " + *e;
    }
#ifdef __EMSCRIPTEN__
    // The page keeps the save in its own storage, mounted here, and the game
    // fills the page.
    if (options_.dataDir.empty()) options_.dataDir = "/save";
    SetContentRoot("/content");
    options_.width = EM_ASM_INT({ return window.innerWidth; });
    options_.height = EM_ASM_INT({ return window.innerHeight; });
#endif
    // The window comes first: without a display nothing else should start.
    if (!options_.headless) {
        WindowConfig wc;
        wc.title = identity_.windowTitle;
        wc.width = options_.width;
        wc.height = options_.height;
        std::string error;
        window_ = DesktopWindow::Open(wc, &error);
        if (!window_) return error;
        renderer_ = MakeGLRenderer(&error);
        if (!renderer_) {
            window_.reset();
            return "the renderer cannot start: " + error;
        }
    } else {
        renderer_ = std::make_shared<NullRenderer>();
        Screen::width = options_.width;
        Screen::height = options_.height;
    }

    dataDir_ = ResolveDataDir(options_.dataDir, identity_);
    if (auto e = PrepareDataDir(dataDir_)) return e;
    // Before anything is written: a second instance leaves the folder as it was.
    {
        std::string why;
        if (FolderLock::Acquire(dataDir_, *lock_, &why) != FolderLock::Outcome::Locked) return why;
    }

    stderrLog_ = std::make_shared<StderrSink>();
    Log::AddSink(stderrLog_);
    if (!identity_.logFile.empty()) {
        fileLog_ = std::make_shared<FileSink>(dataDir_ + "/" + identity_.logFile);
        if (fileLog_->ok())
            Log::AddSink(fileLog_);
        else
            fileLog_.reset();
    }

    PrefStore::Options so;
    so.path = dataDir_ + "/" + kStoreFile;
    auto store = PrefStore::Open(so);
    if (!store) return "cannot open the save store in " + dataDir_ + ": " + store.error();
    store_ = std::move(*store);

    EngineConfig cfg;
    if (options_.headless) {
        manual_ = std::make_shared<ManualClock>();
        cfg.clock = manual_;
    }
    engine_ = std::make_unique<Engine>(cfg);
    engine_->Adopt(store_);
    engine_->Emplace<AppContext>(AppContext{dataDir_, options_});
    input_ = &engine_->Emplace<InputQueue>();
    control_ = &engine_->Emplace<AppControl>();
    engine_->Adopt<Renderer>(renderer_);
    // Sound needs a device; headless runs keep the silent backend.
    if (!options_.headless) engine_->Emplace<Audio>(Audio::OpenDeviceOnFirstSound());
    UiSystem::Get().SetScreenSize({float(Screen::width), float(Screen::height)});
    EventSystem::Get().SetScreenSize({float(Screen::width), float(Screen::height)});
    engine_->AddSystem(Phase::Commit,
                       [this] { store_->Tick(engine_->time().realtimeSinceStartup()); });
    engine_->AddSystem(Phase::Render, [this] { RenderStep(); });
    if (!actions.empty()) script_ = std::make_unique<ScriptPlayer>(std::move(actions));
    // A run that ends in a screenshot draws every frame as the shot is drawn.
    renderer_->captureQuality = !options_.screenshot.empty();
    // Layout measures texts with the fonts that draw them, windowed or not,
    // so both lay a screen out the same way.
    Text::measurer = &MeasureText;
    if (options_.gallery) RegisterGalleryScene(*engine_);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return std::nullopt;
}

int App::Run(const std::string& firstScene) {
    const std::string scene = options_.gallery ? std::string(kGalleryScene) : firstScene;
    if (!engine_->scenes().LoadScene(scene)) {
        Log::Error("Unknown first scene " + scene);
        return 2;
    }
    next_ = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one frame per animation frame, none while
    // the tab is hidden, which is the game's pause.
    g_pageApp = this;
    emscripten_set_main_loop_arg(
        [](void* app) {
            auto* self = static_cast<App*>(app);
            if (self->Step()) return;
            emscripten_cancel_main_loop();
            self->Finish();
        },
        this, 0, 0);
    return 0;
#else
    while (Step()) {
    }
    Finish();
    return exitCode_;
#endif
}

bool App::Step() {
    using clock = std::chrono::steady_clock;
    if (quit_ || g_signalled) return false;
    const double limit = options_.seconds;
    if (limit >= 0 && elapsed_ >= limit - 1e-9) return false;
    if (manual_) {
        manual_->Advance(kHeadlessStep);
        elapsed_ += kHeadlessStep;
        ScriptStep();
        ForwardInput();
        engine_->Frame();
    } else if (window_) {
        auto start = clock::now();
        if (!window_->PumpEvents(engine_.get(), input_)) return false;  // closed: the quit step
        glm::vec2 size{float(Screen::width), float(Screen::height)};
        if (UiSystem::Get().screenSize() != size) {
            UiSystem::Get().SetScreenSize(size);
            EventSystem::Get().SetScreenSize(size);
        }
        ScriptStep();
        ForwardInput();
        engine_->Frame();
        if (!window_->hidden()) window_->Swap();
        elapsed_ = engine_->time().realtimeSinceStartup();
#ifdef __EMSCRIPTEN__
        (void)start;
        SyncStore();
#else
        // Nobody sees a hidden window: a few frames a second keep the game
        // ticking. With vsync asked for, also cap where the swap does not
        // wait (virtual displays).
        double frame = window_->hidden()                 ? 1.0 / kHiddenFps
                       : QualitySettings::vSyncCount > 0 ? QualitySettings::vSyncCount / 60.0
                                                         : 0.0;
        if (frame > 0)
            std::this_thread::sleep_until(start + std::chrono::duration_cast<clock::duration>(
                                                      std::chrono::duration<double>(frame)));
#endif
    } else {
        engine_->Frame();
        next_ += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next_);
        elapsed_ = engine_->time().realtimeSinceStartup();
    }
    return !AutomationDone() && !control_->quitAsked;
}

void App::Finish() {
    if (!options_.dumpTexts.empty()) DumpTexts(options_.dumpTexts);
    Shutdown();
#ifdef __EMSCRIPTEN__
    SyncStore(true);
#endif
}

void App::ScriptStep() {
    if (!script_ || !input_) return;
    script_->Step(engine_->time().time, {float(Screen::width), float(Screen::height)}, *input_,
                  [this](std::string_view path) { return NodeOnScreen(path); });
    for (const std::string& file : script_->TakeTextsDue()) DumpTexts(file);
    if (script_->quitRequested()) quit_ = true;
}

void App::ForwardInput() {
    if (!input_) return;
    auto events = input_->Drain();
    float wheel = input_->TakeWheel();
    if (events.empty() && wheel == 0.0f) return;
    EventSystem& es = EventSystem::Get();
    for (const PointerEvent& e : events) {
        switch (e.phase) {
            case PointerPhase::Down:
                es.PointerDown(e.id, e.position);
                break;
            case PointerPhase::Move:
                es.PointerMove(e.id, e.position);
                break;
            // A cancelled pointer lets go where it was, so nothing stays pressed.
            case PointerPhase::Up:
            case PointerPhase::Cancel:
                es.PointerUp(e.id, e.position);
                break;
        }
    }
    if (wheel != 0.0f) es.Scroll(input_->lastPosition(), {0.0f, wheel});
}

bool App::AutomationDone() const {
    bool wantsShot = !options_.screenshot.empty();
    if (!wantsShot && !script_) return false;
    if (wantsShot && !screenshotDone_) return false;
    // Let the frames after the last action show what it did.
    if (script_ && (!script_->finished() || engine_->time().time < script_->finishedAt() + 0.5))
        return false;
    return true;
}

void App::RenderStep() {
    bool shotDue =
        !options_.screenshot.empty() && !screenshotDone_ && engine_->time().time >= options_.after;
    if (window_ && window_->hidden() && !shotDue) return;
    renderer_->RenderFrame(engine_->scenes(), Screen::width, Screen::height);
    if (!shotDue) return;
    screenshotDone_ = true;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer_->ReadPixels(rgba, w, h) || !WritePng(options_.screenshot, rgba, w, h)) {
        Log::Error("The screenshot " + options_.screenshot + " could not be written");
        exitCode_ = 1;
        return;
    }
    Log::Info("Screenshot " + options_.screenshot + " at " + std::to_string(engine_->time().time) +
              " s");
}

std::string App::VisibleTexts() const {
    std::string out;
    for (Scene* s : {&engine_->scenes().persistent(), &engine_->scenes().active()})
        for (const auto& r : s->roots())
            for (const Text* t : r->GetComponentsInChildren<Text>(false))
                if (t->isActiveAndEnabled()) out += t->node()->Path() + '\t' + t->text() + '\n';
    return out;
}

void App::DumpTexts(const std::string& file) const {
    std::ofstream out(file, std::ios::binary);
    out << VisibleTexts();
    if (!out) Log::Error("The texts could not be written to " + file);
}

void App::Flush() {
    store_->Commit();
    store_->Checkpoint();
}

std::optional<glm::vec2> App::NodeOnScreen(std::string_view path) const {
    // The first step names a root, the rest walks children.
    size_t slash = path.find('/');
    Node* root = engine_->scenes().FindRoot(path.substr(0, slash));
    Node* n = root && slash != std::string_view::npos ? root->Find(path.substr(slash + 1)) : root;
    if (!n || !n->activeInHierarchy()) return std::nullopt;
    if (auto* rt = n->GetComponent<RectTransform>()) {
        Rect r = rt->canvasRect();
        return UiSystem::Get().CanvasToScreen(r.center());
    }
    // A model held by a canvas is drawn by the UI camera, like the canvas.
    if (Canvas::CanvasOf(n))
        return UiSystem::Get().CanvasToScreen(glm::vec2(n->position()) / ui::kWorldPerDesign);
    for (Camera* cam : Camera::AllCameras(engine_->scenes()))
        if (cam->Sees(n->layer())) {
            glm::vec3 p = cam->WorldToScreenPoint(n->position(), Screen::width, Screen::height);
            if (p.z > 0) return glm::vec2(p.x, p.y);
        }
    return std::nullopt;
}

void App::SyncStore(bool now) {
    // The page copies the save at its own pace (and folds the log in first,
    // through Flush); it only needs to hear that something changed.
    if (store_->commits() == syncedCommits_ && !now) return;
    syncedCommits_ = store_->commits();
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.cowbellSync) Module.cowbellSync();
    });
#endif
}

void App::Shutdown() {
    // With the process's CPU time this gives the cost of a frame.
    if (renderer_)
        Log::Info("Frames drawn: " + std::to_string(renderer_->stats().frames) + " in " +
                  std::to_string(engine_->time().realtimeSinceStartup()) + " s");
    engine_->SendQuit();
    FlushDestroyed();
    store_->Commit();
    store_->Backup();
    // The process's own high-water mark (its parent's wait4 would count the
    // parent's pages too): the boot benchmark reads it.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) {
            const double kb = std::strtod(line.c_str() + 6, nullptr);
            Log::Info("Peak resident memory: " + std::to_string(kb / 1024.0) + " MB");
        }
}

}  // namespace eng

#ifdef __EMSCRIPTEN__
// What the page and its tests ask of the running game.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* cowbell_texts() {
    static std::string texts;
    texts = eng::g_pageApp ? eng::g_pageApp->VisibleTexts() : std::string();
    return texts.c_str();
}

// "x y" in the page's CSS pixels, or "" when the node is not on screen.
EMSCRIPTEN_KEEPALIVE const char* cowbell_node_xy(const char* path) {
    static std::string xy;
    xy.clear();
    eng::App* app = eng::g_pageApp;
    if (!app || !path || !app->window()) return xy.c_str();
    if (auto p = app->NodeOnScreen(path)) {
        const eng::DesktopWindow& w = *app->window();
        const double scale = w.width() > 0 ? double(w.drawableWidth()) / w.width() : 1.0;
        xy = std::to_string(p->x / scale) + " " + std::to_string(p->y / scale);
    }
    return xy.c_str();
}

EMSCRIPTEN_KEEPALIVE int cowbell_frames() {
    return eng::g_pageApp ? int(eng::g_pageApp->renderer().stats().frames) : 0;
}

EMSCRIPTEN_KEEPALIVE void cowbell_flush() {
    if (eng::g_pageApp) eng::g_pageApp->Flush();
}
}
#endif
