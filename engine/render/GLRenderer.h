#pragma once
// OpenGL 3.3 core renderer (shaders also build as GLSL ES 3.00).
//
// A frame: for every camera in depth order, clear (sky gradient, colour or
// depth), draw the meshes its mask sees with depth testing and one
// directional light, then the particles, then — for cameras that see the UI
// layer — the canvases by layer order, children in sibling order. Sprites
// and text go through one quad batch over two texture pages (sprite pages
// and a text page), so a screen of widgets costs a few draw calls; the batch
// breaks only for a new sprite page, a new clip rectangle or a mesh.

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/ContactShadow.h"
#include "engine/render/GL.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skyline.h"
#include "engine/render/TextCache.h"

namespace eng {

class Camera;
class Canvas;
class Component;
class Light;
class MeshRenderer;
class Node;
struct SpriteImage;
class TextCache;
struct TextBitmap;

class GLRenderer final : public Renderer {
  public:
    // Samples per pixel of the frame target (0 or 1: none): the best, what
    // screenshots get. Live frames get it on a GPU; a software rasteriser
    // pays for every sample on the CPU (about half its frame time), so there
    // live frames draw one.
    static constexpr int kSamples = 4;
    void SetLiveSamples(int samples) { liveSamples_ = samples; }
    int liveSamples() const { return liveSamples_; }
    // The GL_RENDERER string names a CPU rasteriser (llvmpipe, softpipe, ...).
    static bool IsSoftwareRenderer(const std::string& name);

    GLRenderer();
    ~GLRenderer() override;
    bool Init(std::string* error);

    void RenderFrame(SceneManager& scenes, int width, int height) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool drawsPixels() const override { return true; }

    // A texture region in one of the pages.
    struct Region {
        int page = -1;       // sprite page index; -2: the text page
        glm::vec4 uv{0.0f};  // u0, v0 (top-left), u1, v1 (bottom-right)
        int width = 0, height = 0;
    };

    // Quad vertex of the shared sprite/text program.
    struct QuadVertex {
        glm::vec3 position;
        glm::vec2 uv;
        std::uint8_t color[4];
        float mode;  // 0 sprite page, 1 text page
    };

    // Public for the UI pass helpers in GLUiPass.cpp.
    void PushTriangles(const Region& region, const QuadVertex* vertices, size_t count);
    const Region* SpriteRegion(const SpriteImage& image);
    const Region* TextRegion(const TextBitmap& bitmap);
    const Region& whiteRegion() const { return white_; }
    void SetClip(const glm::ivec4* scissor);  // x, y (bottom-left), w, h in pixels; null: none
    void FlushQuads();
    void DrawMesh(MeshKind kind, bool flat, const glm::mat4& model, const glm::vec4& color,
                  bool unlit = false);
    int width() const { return width_; }
    int height() const { return height_; }
    const glm::mat4& viewProjection() const { return viewProj_; }

    // A camera's view volume: six planes, normals inward.
    struct Frustum {
        glm::vec4 planes[6];
        explicit Frustum(const glm::mat4& viewProj);
        bool Sees(const glm::vec3& center, const glm::vec3& extent) const;
    };
    // The frame's walk over the scenes; kept between frames so that a frame
    // allocates nothing.
    struct FrameLists {
        std::vector<MeshRenderer*> meshes;
        std::vector<Canvas*> canvases;
        std::vector<Canvas*> worldCanvases;
        std::vector<Canvas*> seen;
        std::vector<Component*> particles;
        std::vector<Camera*> cameras;
        std::vector<MeshRenderer*> grounds;
        Light* light = nullptr;  // the first one met
        void Clear();
    };

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct Page {
        GLuint texture = 0;
        int width = 0, height = 0;
        Skyline skyline;
    };
    struct LightState {
        glm::vec3 direction{0.3f, -0.8f, 0.5f};
        glm::vec3 color{1.0f};
        glm::vec3 ambientSky{0.55f, 0.58f, 0.66f};
        glm::vec3 ambientGround{0.32f, 0.30f, 0.28f};
        float rim = 0.0f;
    };
    // The frame is drawn into a multisampled target and resolved into the
    // window at the end, so low-poly edges stay smooth at phone sizes.
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
        int wanted = 0;       // the samples asked for
        bool failed = false;  // the driver refused: draw straight into the window
    };

    GpuMesh& MeshFor(MeshKind kind, bool flat);
    void ClearFor(const Camera& cam);
    void DrawSky(const Camera& cam);
    void DrawWorld(const Camera& cam);
    // Sorts the frame's solid meshes into merged regions and ones drawn alone.
    void PrepareBatches();
    void DrawRegions(const Camera& cam, const Frustum& view);
    void DrawContactShadows(const Frustum& view);
    void DrawMeshWith(MeshKind kind, bool flat, const glm::mat4& model, const glm::mat3& normal,
                      const glm::vec4& color, bool unlit);
    void SetMeshUniforms(const glm::mat4& model, const glm::mat3& normal, const glm::vec4& color,
                         bool unlit);
    bool BindTarget();
    void ReleaseTarget();
    void DrawParticles(const Camera& cam, const std::vector<Component*>& systems);
    // World-space canvases keep the world's depth and are depth tested.
    void DrawCanvases(const std::vector<Canvas*>& canvases, bool worldSpace);
    void BeginQuads(const glm::mat4& viewProj);
    // Grows the page (up to the largest size) when the block does not fit.
    bool Pack(Page& page, int w, int h, int& x, int& y, bool grow = true);
    static Page NewPage();  // a page at the first size, transparent
    void GrowPage(Page& page);
    void ResetTextPage();

    GLuint meshProgram_ = 0, skyProgram_ = 0, quadProgram_ = 0;
    GLint uModel_ = -1, uMeshViewProj_ = -1, uNormal_ = -1, uColor_ = -1, uLightDir_ = -1,
          uLightColor_ = -1, uAmbSky_ = -1, uAmbGround_ = -1, uCameraPos_ = -1, uRim_ = -1,
          uUnlit_ = -1, uSkyTop_ = -1, uSkyBottom_ = -1, uQuadViewProj_ = -1;
    GLuint emptyVao_ = 0, quadVao_ = 0, quadVbo_ = 0;
    std::map<std::pair<int, bool>, GpuMesh> meshes_;

    std::vector<Page> spritePages_;
    Page textPage_;
    long textPageReset_ = 0;  // the frame the text page last started again
    std::unordered_map<const SpriteImage*, Region> spriteRegions_;
    std::unordered_map<std::uint64_t, Region> textRegions_;  // by bitmap id
    Region white_, softDisc_;

    FrameLists lists_;
    MeshBatch batch_;
    std::vector<MeshRenderer*> loose_;  // solid meshes drawn on their own this frame
    std::unique_ptr<Camera> uiCamera_;  // when no camera of the scenes sees the UI
    std::vector<ShadowGround> grounds_;
    std::vector<QuadVertex> quads_;
    std::vector<GlyphRun> glyphs_;  // a text's runs on their way to the cache
    int batchPage_ = 0;
    bool clipOn_ = false;
    glm::ivec4 clip_{0};
    glm::mat4 viewProj_{1.0f};
    LightState light_;
    glm::vec3 cameraPos_{0.0f};
    Target target_;
    int width_ = 0, height_ = 0;
    int liveSamples_ = kSamples;
};

}  // namespace eng
