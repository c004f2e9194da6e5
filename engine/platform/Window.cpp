/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into pointer events,
 * focus messages and a close flag. Open brings up video, sets the context attributes, then creates
 * the window and the context, in that order, and the destructor undoes these steps in reverse.
 * PumpEvents then drains the queue: mouse and finger positions are converted to drawable pixels
 * with the sizes that RefreshSize last stored, and fingers get small slot numbers as pointer ids.
 * RefreshSize also publishes the drawable size to Screen for the rest of the engine.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/GL.h"

namespace eng {

// Failures before `w` exists must undo SDL's start by hand; after that, returning destroys `w`,
// whose destructor releases whatever was made so far.
std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowConfig& config, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return nullptr;
    };
    // Touch screens should give us fingers, not a synthetic mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction too: a mouse press must not arrive a second time as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL holds the screensaver off by default; this leaves it to the desktop.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
#ifdef __EMSCRIPTEN__
    // The page's canvas is the display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("the canvas cannot be used (") + SDL_GetError() + ")");
#else
    // SDL would quietly fall back to an invisible offscreen driver; a player
    // must hear that there is no display instead. SDL_VIDEODRIVER still
    // chooses any driver on purpose.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing, here and in the checks below.
    if ((!chosen || !*chosen) && (!x11 || !*x11) && (!wayland || !*wayland))
        return fail(
            "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run with --headless to play "
            "without a window");
    // SDL tries the listed drivers in order, so X11 is the fallback when Wayland cannot be used.
    if (!chosen || !*chosen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("no display (") + SDL_GetError() +
                    "); run with --headless to play without a window");
    // Which driver SDL settled on is known only after the start, so the offscreen case is caught
    // here. No window object exists yet, hence the explicit quit.
    if (!chosen || !*chosen) {
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            // `wayland` cannot be null when it is used: with no driver chosen, the check above has
            // already returned unless one of the two variables had text.
            return fail("no display (cannot reach " + std::string(x11 && *x11 ? x11 : wayland) +
                        "); run with --headless to play without a window");
        }
    }

#endif

#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // The canvas's own antialiasing, unless the browser draws on the CPU
    // (SwiftShader), where it would cost most of the frame.
    // clang-format off
    const bool softwareGl = EM_ASM_INT({
        var gl = document.createElement('canvas').getContext('webgl2');
        var info = gl && gl.getExtension('WEBGL_debug_renderer_info');
        var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
        return (name.indexOf("SwiftShader") >= 0 || name.indexOf("llvmpipe") >= 0) ? 1 : 0;
    });
    // clang-format on
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, softwareGl ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, softwareGl ? 0 : 4);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // These attributes apply to windows and contexts created after them, so all of them come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // With high-DPI allowed, the drawable may have more pixels than the window has points, so the
    // two sizes are kept apart from here on.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= config.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // Plain `new`, because the private constructor is out of reach for std::make_unique.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w->window_) {
        std::string why = SDL_GetError();
        return fail("cannot open a window (" + why +
                    "); run with --headless to play without a window");
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_)
        return fail(std::string("OpenGL 3.3 core is not available (") + SDL_GetError() +
                    "); run with --headless to play without a window");
    // The version query below asks the current context, and so does the swap interval in SetVSync,
    // so this must come first.
    SDL_GL_MakeCurrent(w->window_, w->context_);
#ifndef __EMSCRIPTEN__
    // The version is ten times the major number plus the minor: 33 is 3.3, and a driver giving 21
    // is reported as "2.1".
    if (epoxy_gl_version() < 33)
        return fail("OpenGL 3.3 core is not available (the driver offers " +
                    std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10) +
                    "); run with --headless to play without a window");
#endif
    // vsync_ starts at -1000, which no ordinary count equals, so this first call does reach SDL.
    w->SetVSync(QualitySettings::vSyncCount);
    w->RefreshSize();
    // Set after RefreshSize, which fills hidden_ from the window's flags; the configured value
    // stands until the next window event refreshes it.
    w->hidden_ = !config.visible;
    return w;
}

// The context goes before its window, and both before the video subsystem. Objects come only from
// Open after a successful start, so each quit matches one start.
DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Keeps the count asked for, not what the driver granted, so the call at the end of each
// PumpEvents costs one comparison until the setting changes. Counts above 1 act like 1.
void DesktopWindow::SetVSync(int count) {
    if (count == vsync_) return;
    vsync_ = count;
    // Adaptive vsync first where the driver has it; a refused interval is not fatal.
    if (count > 0) {
        // -1 asks for adaptive vsync: a frame that misses the refresh is shown at once instead of
        // waiting for the next one.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void DesktopWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

void DesktopWindow::RefreshSize() {
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    // Falls back to the window size when no drawable size is reported, so one pixel then equals
    // one point.
    if (drawW_ <= 0 || drawH_ <= 0) {
        drawW_ = winW_;
        drawH_ = winH_;
    }
    Screen::width = drawW_;
    Screen::height = drawH_;
    Uint32 f = SDL_GetWindowFlags(window_);
    hidden_ = (f & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

// Maps SDL's arbitrary finger ids to slots 0 to 9. Known fingers are searched first, so a repeated
// press keeps its slot; a new one takes the lowest free slot. Returns -2 for an unknown finger or
// when all ten are taken, and callers drop negative slots.
int DesktopWindow::FingerSlot(long long fingerId, bool allocate) {
    for (int i = 0; i < 10; ++i)
        if (fingerUsed_[i] && fingers_[i] == fingerId) return i;
    if (!allocate) return -2;
    for (int i = 0; i < 10; ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = fingerId;
            return i;
        }
    return -2;
}

// Only the flag is cleared; the old id stays in fingers_ but is ignored while the flag is off.
void DesktopWindow::ReleaseFinger(long long fingerId) {
    for (int i = 0; i < 10; ++i)
        if (fingerUsed_[i] && fingers_[i] == fingerId) fingerUsed_[i] = false;
}

// closeRequested_ is never reset here, so once a close arrives every later call returns false too.
// The queue is still emptied after a close event.
bool DesktopWindow::PumpEvents(Engine* engine, InputQueue* input) {
    SDL_Event e;
    // Window points to drawable pixels (they differ on high-density screens).
    auto fromWindow = [this](float x, float y) {
        // A 450-point window with a 900-pixel drawable has a factor of 2, so x = 100 becomes 200.
        // A zero window size gives 1 rather than a division by zero.
        float sx = winW_ > 0 ? float(drawW_) / float(winW_) : 1.0f;
        float sy = winH_ > 0 ? float(drawH_) / float(winH_) : 1.0f;
        return glm::vec2(x * sx, y * sy);
    };
    // SDL gives finger positions as fractions of the window: 0.5 across a 900-pixel drawable is
    // 450.
    auto fromNormalised = [this](float x, float y) {
        return glm::vec2(x * float(drawW_), y * float(drawH_));
    };
    auto push = [&](PointerPhase phase, int id, glm::vec2 p) {
        if (input) input->Push(PointerEvent{phase, id, p});
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        closeRequested_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // Sent only on a change. focused_ starts out true, so the first gain after
                        // opening is not reported; the flag follows even without an engine.
                        if (!focused_ && engine) engine->SendFocus(true);
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (focused_ && engine) engine->SendFocus(false);
                        focused_ = false;
                        // A drag that loses its window never sees its release.
                        if (mouseDown_) {
                            // Clearing the flag makes a release that still arrives later be
                            // ignored, so no Up follows the Cancel.
                            mouseDown_ = false;
                            push(PointerPhase::Cancel, InputQueue::kMouseId,
                                 input ? input->lastPosition() : glm::vec2(0));
                        }
                        break;
                    default:
                        break;
                }
                // Runs after every window event, whatever its kind, so resizing, minimising and
                // restoring all update the sizes and hidden_.
                RefreshSize();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                mouseDown_ = true;
                push(PointerPhase::Down, InputQueue::kMouseId,
                     fromWindow(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                // Skips a release whose press was not taken, or was already cancelled by the loss
                // of focus.
                if (!mouseDown_) break;
                mouseDown_ = false;
                push(PointerPhase::Up, InputQueue::kMouseId,
                     fromWindow(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // Without a held button, movement is hovering; Move events are sent only between a
                // Down and its Up or Cancel.
                if (!mouseDown_) {
                    if (input) input->Hover(fromWindow(float(e.motion.x), float(e.motion.y)));
                    break;
                }
                push(PointerPhase::Move, InputQueue::kMouseId,
                     fromWindow(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL:
                // The precise value keeps fractions from smooth scrolling; when it is zero, the
                // whole-step value is used.
                if (input)
                    input->PushWheel(e.wheel.preciseY != 0.0f ? e.wheel.preciseY
                                                              : float(e.wheel.y));
                break;
            case SDL_FINGERDOWN: {
                // Only a press may take a slot. An eleventh finger is therefore ignored until it
                // lifts, even if a slot frees up meanwhile.
                int slot = FingerSlot(static_cast<long long>(e.tfinger.fingerId), true);
                if (slot >= 0)
                    push(PointerPhase::Down, slot, fromNormalised(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION: {
                int slot = FingerSlot(static_cast<long long>(e.tfinger.fingerId), false);
                if (slot >= 0)
                    push(PointerPhase::Move, slot, fromNormalised(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                int slot = FingerSlot(static_cast<long long>(e.tfinger.fingerId), false);
                if (slot >= 0)
                    push(PointerPhase::Up, slot, fromNormalised(e.tfinger.x, e.tfinger.y));
                // Released after the lookup, so that the Up still carries the finger's slot.
                ReleaseFinger(static_cast<long long>(e.tfinger.fingerId));
                break;
            }
            default:
                break;
        }
    }
    // Picks up a vsync setting changed while the program runs.
    SetVSync(QualitySettings::vSyncCount);
    return !closeRequested_;
}

}  // namespace eng
