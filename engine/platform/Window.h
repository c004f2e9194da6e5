#pragma once
// The desktop window: SDL2 video, an OpenGL 3.3 core context through
// libepoxy (in the browser: the page's canvas and WebGL2), and SDL events
// turned into pointer events, focus and quit.

#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

class Engine;
class InputQueue;

struct WindowConfig {
    std::string title;  // the program names its window
    int width = 450, height = 800;
    bool resizable = true;
    bool visible = true;  // benchmarks and offscreen tools may keep it hidden
};

class DesktopWindow {
  public:
    // Null plus one line in `error` when there is no display or no GL 3.3.
    static std::unique_ptr<DesktopWindow> Open(const WindowConfig& config, std::string* error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Handles every pending SDL event: pointers into `input`, focus changes
    // through `engine` (may be null). Returns false once the window was closed.
    bool PumpEvents(Engine* engine, InputQueue* input);
    void Swap();
    // 0: present at once; 1 and more: wait for the display refresh.
    void SetVSync(int count);
    int vsync() const { return vsync_; }

    // Window size in points; the drawable is larger on dense screens.
    int width() const { return winW_; }
    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }
    // Hidden or minimised: nobody sees the frames.
    bool hidden() const { return hidden_; }
    bool focused() const { return focused_; }
    bool closeRequested() const { return closeRequested_; }

  private:
    DesktopWindow() = default;
    void RefreshSize();
    int FingerSlot(long long fingerId, bool allocate);
    void ReleaseFinger(long long fingerId);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int winW_ = 0, winH_ = 0, drawW_ = 0, drawH_ = 0;
    int vsync_ = -1000;
    bool hidden_ = false;
    bool focused_ = true;
    bool closeRequested_ = false;
    bool mouseDown_ = false;
    long long fingers_[10] = {};
    bool fingerUsed_[10] = {};
};

}  // namespace eng
