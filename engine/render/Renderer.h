#pragma once
// What draws a frame. The desktop app uses the GL renderer; headless runs and
// tests use the null renderer, which draws nothing and needs no GPU.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class SceneManager;

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;
    int culled = 0;  // meshes out of every camera's view, not drawn
    int quads = 0;
    int texts = 0;
    long frames = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws every camera's view of the scenes into a `width` × `height` target.
    virtual void RenderFrame(SceneManager& scenes, int width, int height) = 0;
    // The frame just drawn, RGBA rows from the top. False when there is nothing to read.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    virtual bool drawsPixels() const = 0;
    const RenderStats& stats() const { return stats_; }

    // The frames are kept (screenshots): draw them at the best quality,
    // whatever it costs. Set before the first frame.
    bool captureQuality = false;

  protected:
    RenderStats stats_;
};

class NullRenderer : public Renderer {
  public:
    void RenderFrame(SceneManager&, int, int) override { ++stats_.frames; }
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    bool drawsPixels() const override { return false; }
};

// Needs a current OpenGL 3.3 core context. Null plus `error` when the shaders
// do not build.
std::unique_ptr<Renderer> MakeGLRenderer(std::string* error);

// Writes RGBA rows (top first) as a PNG. False plus a logged error on failure.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
              int height);

}  // namespace eng
