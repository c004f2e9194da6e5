#include "engine/render/GLRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/anim/ParticleSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/GLShader.h"
#include "engine/render/SpriteStore.h"
#include "engine/render/TextCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace eng {
namespace {

// Pages start small and double as they fill, up to the largest: the game's
// sprites fit a fraction of one large page, and a page is resident whole.
constexpr int kPageSize = 2048;
constexpr int kFirstPageSize = 256;
constexpr size_t kMaxBatchVertices = 6 * 8192;

GLuint MakePageTexture(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Start transparent: sampling next to a region must not pick up garbage.
    std::vector<std::uint8_t> zero(size_t(width) * 64 * 4, 0);
    for (int y = 0; y < height; y += 64)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, 64, GL_RGBA, GL_UNSIGNED_BYTE, zero.data());
    return t;
}

// The UV rectangle of a block at (x, y) on a page.
glm::vec4 UvOn(int pageWidth, int pageHeight, int x, int y, int w, int h) {
    const float pw = float(pageWidth), ph = float(pageHeight);
    return {float(x) / pw, float(y) / ph, float(x + w) / pw, float(y + h) / ph};
}

using FrameLists = GLRenderer::FrameLists;

// Walks the tree depth first and files what a node holds into the frame's lists. An inactive or
// dead node drops its whole subtree. underCanvas is passed by value, so a canvas affects its own
// node and descendants but not its siblings.
void Collect(Node& n, FrameLists& out, bool underCanvas) {
    if (!n.IsAlive() || !n.activeInHierarchy()) return;
    Canvas* canvas = nullptr;
    for (const auto& comp : n.components()) {
        if (!comp->IsAlive()) continue;
        if (auto* c = dynamic_cast<Canvas*>(comp.get())) {
            if (!canvas) canvas = c;
        } else if (auto* cam = dynamic_cast<Camera*>(comp.get())) {
            if (cam->isActiveAndEnabled()) out.cameras.push_back(cam);
        } else if (auto* l = dynamic_cast<Light*>(comp.get()); l && !out.light) {
            out.light = l;
        }
    }
    if (canvas && canvas->isActiveAndEnabled()) {
        // A canvas draws what is under it (meshes and particles too) in sibling
        // order; nested canvases with their own order are drawn in their slot.
        if (!underCanvas || canvas->overrideSorting) out.canvases.push_back(canvas);
        underCanvas = true;
    }
    if (!underCanvas) {
        // A second pass over the components, because a canvas listed after a mesh on the same node
        // must still claim that mesh.
        for (const auto& comp : n.components()) {
            if (!comp->IsAlive() || !comp->enabled()) continue;
            if (auto* m = dynamic_cast<MeshRenderer*>(comp.get())) {
                out.meshes.push_back(m);
                if (m->mesh == MeshKind::Plane) out.grounds.push_back(m);
            } else if (auto* p = dynamic_cast<ParticleSystem*>(comp.get())) {
                if (p->particleCount() > 0) out.particles.push_back(p);
            }
        }
    }
    for (auto& ch : n.children()) Collect(*ch, out, underCanvas);
}

// The mesh's place as the renderer needs it, worked out again only once its
// node has moved.
const MeshRenderer::DrawCache& Placed(const MeshRenderer& m, long frame) {
    const Node& node = *m.node();
    const glm::mat4& w = node.worldMatrix();
    MeshRenderer::DrawCache& c = m.drawCache;
    if (c.stamp == node.worldStamp() && c.kind == m.mesh) return c;
    c.stamp = node.worldStamp();
    c.kind = m.mesh;
    c.since = std::uint16_t(frame);
    c.look = MeshBatch::LookOf(m);
    c.normal = glm::transpose(glm::inverse(glm::mat3(w)));
    const MeshBox& box = MeshBounds(m.mesh);
    const glm::vec3 mid = (box.min + box.max) * 0.5f, half = (box.max - box.min) * 0.5f;
    c.center = glm::vec3(w * glm::vec4(mid, 1.0f));
    const glm::mat3 r(w);
    c.extent = glm::abs(r[0]) * half.x + glm::abs(r[1]) * half.y + glm::abs(r[2]) * half.z;
    c.lossyScale = node.lossyScale();
    if (m.mesh == MeshKind::Plane) c.worldToLocal = glm::inverse(w);
    c.groundsKey = 0;
    return c;
}

}  // namespace

std::unique_ptr<Renderer> MakeGLRenderer(std::string* error) {
    auto r = std::make_unique<GLRenderer>();
    if (!r->Init(error)) return nullptr;
    return r;
}

GLRenderer::GLRenderer() = default;

bool GLRenderer::IsSoftwareRenderer(const std::string& name) {
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

// Makes GL calls, so the context that made these objects must still be current.
GLRenderer::~GLRenderer() {
    ReleaseTarget();
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& p : spritePages_) glDeleteTextures(1, &p.texture);
    if (textPage_.texture) glDeleteTextures(1, &textPage_.texture);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(quadProgram_);
}

bool GLRenderer::Init(std::string* error) {
#ifdef __EMSCRIPTEN__
    const ShaderDialect d = ShaderDialect::Es300;
#else
    const ShaderDialect d = ShaderDialect::Desktop330;
#endif
    meshProgram_ = BuildProgram(shaders::kMeshVertex, shaders::kMeshFragment, d, error);
    skyProgram_ =
        meshProgram_ ? BuildProgram(shaders::kSkyVertex, shaders::kSkyFragment, d, error) : 0;
    quadProgram_ =
        skyProgram_ ? BuildProgram(shaders::kQuadVertex, shaders::kQuadFragment, d, error) : 0;
    if (!quadProgram_) return false;
#ifdef __EMSCRIPTEN__
    // The page's canvas is multisampled itself, and WebGL cannot blit into it.
    liveSamples_ = 1;
#endif
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        name && IsSoftwareRenderer(name)) {
        liveSamples_ = 1;
        Log::Info(std::string("Renderer: ") + name +
                  " draws on the CPU; live frames without multisampling");
    }
    uModel_ = glGetUniformLocation(meshProgram_, "uModel");
    uMeshViewProj_ = glGetUniformLocation(meshProgram_, "uViewProj");
    uNormal_ = glGetUniformLocation(meshProgram_, "uNormalMatrix");
    uColor_ = glGetUniformLocation(meshProgram_, "uColor");
    uLightDir_ = glGetUniformLocation(meshProgram_, "uLightDir");
    uLightColor_ = glGetUniformLocation(meshProgram_, "uLightColor");
    uAmbSky_ = glGetUniformLocation(meshProgram_, "uAmbientSky");
    uAmbGround_ = glGetUniformLocation(meshProgram_, "uAmbientGround");
    uCameraPos_ = glGetUniformLocation(meshProgram_, "uCameraPos");
    uRim_ = glGetUniformLocation(meshProgram_, "uRim");
    uUnlit_ = glGetUniformLocation(meshProgram_, "uUnlit");
    uSkyTop_ = glGetUniformLocation(skyProgram_, "uTop");
    uSkyBottom_ = glGetUniformLocation(skyProgram_, "uBottom");
    uQuadViewProj_ = glGetUniformLocation(quadProgram_, "uViewProj");
    glUseProgram(quadProgram_);
    glUniform1i(glGetUniformLocation(quadProgram_, "uSprites"), 0);
    glUniform1i(glGetUniformLocation(quadProgram_, "uText"), 1);

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const auto stride = GLsizei(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, mode)));
    glBindVertexArray(0);

    spritePages_.push_back(NewPage());
    textPage_ = NewPage();

    // Page 0 starts with a white block (untextured quads) and a soft disc
    // (contact shadows, round particles).
    {
        int x = 0, y = 0;
        Pack(spritePages_[0], 8, 8, x, y);
        std::vector<std::uint8_t> white(8 * 8 * 4, 255);
        glBindTexture(GL_TEXTURE_2D, spritePages_[0].texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        const Page& first = spritePages_[0];
        // Its centre only: untextured quads sample one white texel.
        white_ = Region{0, UvOn(first.width, first.height, x + 4, y + 4, 0, 0), 8, 8};
        const int d = 64;
        Pack(spritePages_[0], d + 2, d + 2, x, y);
        std::vector<std::uint8_t> disc(size_t(d) * d * 4);
        for (int j = 0; j < d; ++j)
            for (int i = 0; i < d; ++i) {
                float dx = (float(i) + 0.5f) / float(d) * 2 - 1,
                      dy = (float(j) + 0.5f) / float(d) * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                a = a * a * (3 - 2 * a);
                auto v = std::uint8_t(a * 255.0f + 0.5f);
                for (int k = 0; k < 4; ++k) disc[size_t(j * d + i) * 4 + size_t(k)] = v;
            }
        glTexSubImage2D(GL_TEXTURE_2D, 0, x + 1, y + 1, d, d, GL_RGBA, GL_UNSIGNED_BYTE,
                        disc.data());
        softDisc_ = Region{0, UvOn(first.width, first.height, x + 1, y + 1, d, d), d, d};
    }
    return true;
}

bool GLRenderer::Pack(Page& page, int w, int h, int& x, int& y, bool grow) {
    // A one-pixel gutter so linear filtering stays inside.
    w += 2;
    h += 2;
    if (w > kPageSize || h > kPageSize) return false;  // no page would hold it: grow none
    for (;;) {
        if (page.skyline.Place(w, h, page.width, page.height, x, y)) {
            ++x;
            ++y;
            return true;
        }
        if (!grow || (page.width >= kPageSize && page.height >= kPageSize)) return false;
        GrowPage(page);
    }
}

GLRenderer::Page GLRenderer::NewPage() {
    return Page{
        MakePageTexture(kFirstPageSize, kFirstPageSize), kFirstPageSize, kFirstPageSize, {}};
}

void GLRenderer::GrowPage(Page& page) {
    // Quads already queued point into the page at its old size.
    FlushQuads();
    // Wider first, then taller: each step doubles the page, not quadruples
    // it, and a page is resident whole.
    const int oldW = page.width, oldH = page.height;
    const bool wider = oldW <= oldH;
    const int width = wider ? oldW * 2 : oldW, height = wider ? oldH : oldH * 2;
    const GLuint grown = MakePageTexture(width, height);
    // The old pixels go over as they are, into the top-left corner.
    GLint readFbo = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture,
                           0);
    glBindTexture(GL_TEXTURE_2D, grown);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, oldW, oldH);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFbo));
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &page.texture);
    page.texture = grown;
    if (wider) page.skyline.Widen(oldW, width);
    page.width = width;
    page.height = height;
    // Same pixels, twice the page: the coordinates across the side that grew
    // halve (exactly).
    const auto halve = [wider](Region& r) {
        if (wider) {
            r.uv.x *= 0.5f;
            r.uv.z *= 0.5f;
        } else {
            r.uv.y *= 0.5f;
            r.uv.w *= 0.5f;
        }
    };
    if (&page == &textPage_) {
        for (auto& [id, r] : textRegions_) halve(r);
        return;
    }
    const int index = int(&page - spritePages_.data());
    for (auto& [img, r] : spriteRegions_)
        if (r.page == index) halve(r);
    if (index == 0) {
        halve(white_);
        halve(softDisc_);
    }
}

const GLRenderer::Region* GLRenderer::SpriteRegion(const SpriteImage& img) {
    if (auto it = spriteRegions_.find(&img); it != spriteRegions_.end())
        return it->second.page < 0 ? nullptr : &it->second;
    // The pixels live in the page from now on; the decoded copy goes with
    // this call.
    std::vector<std::uint8_t> decoded;
    const std::vector<std::uint8_t>* pixels = &img.rgba;
    if (pixels->empty()) {
        if (!SpriteStore::Get().Decode(img, decoded)) {
            spriteRegions_[&img] = Region{};
            return nullptr;
        }
        pixels = &decoded;
    }
    int x = 0, y = 0, page = -1;
    for (size_t i = 0; i < spritePages_.size() && page < 0; ++i)
        if (Pack(spritePages_[i], img.width, img.height, x, y)) page = int(i);
    if (page < 0) {
        if (img.width + 2 > kPageSize || img.height + 2 > kPageSize) {
            Log::Error("Sprite " + img.path + " is larger than a texture page (" +
                       std::to_string(kPageSize) + " px)");
            spriteRegions_[&img] = Region{};
            return nullptr;
        }
        FlushQuads();
        spritePages_.push_back(NewPage());
        page = int(spritePages_.size() - 1);
        Pack(spritePages_.back(), img.width, img.height, x, y);
    }
    glBindTexture(GL_TEXTURE_2D, spritePages_[size_t(page)].texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels->data());
    const Page& on = spritePages_[size_t(page)];
    Region r{page, UvOn(on.width, on.height, x, y, img.width, img.height), img.width, img.height};
    glActiveTexture(GL_TEXTURE0);
    return &(spriteRegions_[&img] = r);
}

void GLRenderer::ResetTextPage() {
    FlushQuads();
    textPage_.skyline.Clear();
    textRegions_.clear();
}

const GLRenderer::Region* GLRenderer::TextRegion(const TextBitmap& bm) {
    if (auto it = textRegions_.find(bm.id); it != textRegions_.end()) return &it->second;
    if (bm.width <= 0 || bm.height <= 0) return nullptr;
    int x = 0, y = 0;
    // Texts come and go (amounts change every second): a full page starts
    // again at its size, and grows only when it filled up again soon after,
    // that is when the texts on screen alone fill it.
    const bool crowded = stats_.frames - textPageReset_ < 60;
    if (!Pack(textPage_, bm.width, bm.height, x, y, crowded)) {
        // Full: start the page again; texts still on screen come back on their next draw.
        ResetTextPage();
        textPageReset_ = stats_.frames;
        if (!Pack(textPage_, bm.width, bm.height, x, y)) return nullptr;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textPage_.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bm.width, bm.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    bm.rgba.data());
    glActiveTexture(GL_TEXTURE0);
    Region r{-2, UvOn(textPage_.width, textPage_.height, x, y, bm.width, bm.height), bm.width,
             bm.height};
    return &(textRegions_[bm.id] = r);
}

GLRenderer::GpuMesh& GLRenderer::MeshFor(MeshKind kind, bool flat) {
    auto key = std::make_pair(int(kind), flat);
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    MeshData data = BuildMesh(kind, flat);
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so it is made while m.vao is bound;
    // DrawMeshWith then needs to bind only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glBindVertexArray(0);
    m.count = GLsizei(data.indices.size());
    return meshes_[key] = m;
}

// glClear obeys the depth mask, so a pass that switches it off, like DrawSky, has to put it back
// or the next camera's depth would not be cleared.
void GLRenderer::ClearFor(const Camera& cam) {
    switch (cam.clearFlags) {
        case CameraClear::Sky:
            // The colour comes from the sky itself, drawn after the solid
            // meshes where they left the far plane (DrawWorld).
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b,
                         cam.backgroundColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
}

void GLRenderer::DrawMesh(MeshKind kind, bool flat, const glm::mat4& model, const glm::vec4& color,
                          bool unlit) {
    DrawMeshWith(kind, flat, model, glm::transpose(glm::inverse(glm::mat3(model))), color, unlit);
}

void GLRenderer::DrawMeshWith(MeshKind kind, bool flat, const glm::mat4& model,
                              const glm::mat3& normal, const glm::vec4& color, bool unlit) {
    FlushQuads();
    GpuMesh& m = MeshFor(kind, flat);
    SetMeshUniforms(model, normal, color, unlit);
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.meshes;
}

void GLRenderer::SetMeshUniforms(const glm::mat4& model, const glm::mat3& normal,
                                 const glm::vec4& color, bool unlit) {
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(uMeshViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(uColor_, 1, glm::value_ptr(color));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(light_.direction));
    glUniform3fv(uLightColor_, 1, glm::value_ptr(light_.color));
    glUniform3fv(uAmbSky_, 1, glm::value_ptr(light_.ambientSky));
    glUniform3fv(uAmbGround_, 1, glm::value_ptr(light_.ambientGround));
    glUniform3fv(uCameraPos_, 1, glm::value_ptr(cameraPos_));
    glUniform1f(uRim_, light_.rim);
    glUniform1f(uUnlit_, unlit ? 1.0f : 0.0f);
    if (color.a < 1.0f) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// Turns -w <= x <= w, and the same for y and z, into six planes that are positive on the inside.
// glm indexes columns first, so a fixed second index picks a row. The planes are not normalised,
// because Sees looks only at the sign.
GLRenderer::Frustum::Frustum(const glm::mat4& m) {
    // Rows of the view-projection; clip space runs from -w to w on each axis.
    const glm::vec4 x(m[0][0], m[1][0], m[2][0], m[3][0]), y(m[0][1], m[1][1], m[2][1], m[3][1]),
        z(m[0][2], m[1][2], m[2][2], m[3][2]), w(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = w + x;
    planes[1] = w - x;
    planes[2] = w + y;
    planes[3] = w - y;
    planes[4] = w + z;
    planes[5] = w - z;
}

// Tests the box corner furthest along each plane's normal; if even that is outside, the whole box
// is. With normal (1, 0, 0) and offset 10, a box at x = -12 stays with extent 3 (sum 1) and goes
// with extent 1 (sum -1). A box near a corner of the view may be kept though out of sight, which
// costs a draw but loses nothing.
bool GLRenderer::Frustum::Sees(const glm::vec3& center, const glm::vec3& extent) const {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        if (glm::dot(n, center) + p.w + glm::dot(glm::abs(n), extent) < 0.0f) return false;
    }
    return true;
}

// The light has to be nulled with the lists: Collect keeps the first one it finds and would
// otherwise hold on to last frame's.
void GLRenderer::FrameLists::Clear() {
    meshes.clear();
    canvases.clear();
    worldCanvases.clear();
    seen.clear();
    particles.clear();
    cameras.clear();
    grounds.clear();
    light = nullptr;
}

void GLRenderer::DrawWorld(const Camera& cam) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    const Frustum view(viewProj_);
    // Solid meshes, then the sky only where they left the far plane (on a
    // CPU rasteriser the full-screen sky under the floors and walls was a
    // tenth of the frame), then the see-through ones over both.
    DrawRegions(cam, view);
    for (const bool solid : {true, false}) {
        for (MeshRenderer* m : solid ? loose_ : lists_.meshes) {
            if ((m->color.a >= 1.0f) != solid || !cam.Sees(m->node()->layer())) continue;
            const MeshRenderer::DrawCache& c = Placed(*m, stats_.frames);
            // Out of view costs nothing but this test: the other gyms, mostly.
            if (!view.Sees(c.center, c.extent)) {
                ++stats_.culled;
                continue;
            }
            DrawMeshWith(m->mesh, m->flatShading, m->node()->worldMatrix(), c.normal, m->color,
                         m->unlit);
        }
        if (solid && cam.clearFlags == CameraClear::Sky) DrawSky(cam);
    }
    DrawContactShadows(view);
}

void GLRenderer::PrepareBatches() {
    batch_.Begin(stats_.frames);
    loose_.clear();
    for (MeshRenderer* m : lists_.meshes) {
        if (m->color.a < 1.0f) continue;  // see-through: drawn in order, after the rest
        Placed(*m, stats_.frames);
        if (!batch_.Take(*m)) loose_.push_back(m);
    }
    batch_.End();
}

void GLRenderer::DrawRegions(const Camera& cam, const Frustum& view) {
    if (batch_.regions().empty()) return;
    FlushQuads();
    for (const MeshBatch::Region* r : batch_.regions()) {
        if (!cam.Sees(r->layer)) continue;
        if (!view.Sees(r->center, r->extent)) {
            stats_.culled += r->meshes;
            continue;
        }
        // Already in world space: the mesh program with nothing to turn.
        SetMeshUniforms(glm::mat4(1.0f), glm::mat3(1.0f), r->color, r->unlit);
        glBindVertexArray(r->vao);
        glDrawElements(GL_TRIANGLES, r->count, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.meshes += r->meshes;
    }
}

void GLRenderer::DrawSky(const Camera& cam) {
    // At the far plane, so only the samples no mesh covered take it.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_);
    glUniform4fv(uSkyTop_, 1, glm::value_ptr(cam.skyTop));
    glUniform4fv(uSkyBottom_, 1, glm::value_ptr(cam.skyBottom));
    // The sky reads no vertex buffer, yet a core profile needs some vertex array bound to draw.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

void GLRenderer::DrawContactShadows(const Frustum& view) {
    // A soft dark disc on the highest ground plane under each shadow caster:
    // cheap, and enough to sit objects on the floor.
    if (lists_.grounds.empty()) return;
    grounds_.clear();
    std::uint64_t groundsKey = 1469598103934665603ull;  // FNV-1a over the grounds' stamps
    for (const MeshRenderer* g : lists_.grounds) {
        const MeshRenderer::DrawCache& c = Placed(*g, stats_.frames);
        grounds_.push_back({c.worldToLocal, g->node()->worldMatrix()[3].y});
        groundsKey = (groundsKey ^ c.stamp) * 1099511628211ull;
    }
    BeginQuads(viewProj_);
    glDepthMask(GL_FALSE);
    for (const MeshRenderer* m : lists_.meshes) {
        if (!m->castShadows || m->mesh == MeshKind::Plane || m->color.a < 1.0f) continue;
        const MeshRenderer::DrawCache& c = Placed(*m, stats_.frames);
        const glm::vec3 p(m->node()->worldMatrix()[3]);
        if (c.groundsKey != groundsKey) {
            m->drawCache.ground = GroundBelow(p, grounds_);
            m->drawCache.groundsKey = groundsKey;
        }
        if (!c.ground) continue;
        const float groundY = *c.ground;
        const glm::vec3& s = c.lossyScale;
        float rx = std::abs(s.x) * 0.75f * m->shadowScale,
              rz = std::abs(s.z) * 0.75f * m->shadowScale;
        float y = groundY + 0.01f;
        if (!view.Sees({p.x, y, p.z}, {rx, 0.0f, rz})) continue;
        float height = p.y - groundY;
        float fade = std::clamp(1.0f - height / (std::abs(s.y) * 2.0f + 1.0f), 0.15f, 1.0f);
        auto a = std::uint8_t(110.0f * fade);
        const glm::vec4& uv = softDisc_.uv;
        QuadVertex v[6] = {
            {{p.x - rx, y, p.z - rz}, {uv.x, uv.y}, {0, 0, 0, a}, 0},
            {{p.x + rx, y, p.z - rz}, {uv.z, uv.y}, {0, 0, 0, a}, 0},
            {{p.x + rx, y, p.z + rz}, {uv.z, uv.w}, {0, 0, 0, a}, 0},
            {{p.x - rx, y, p.z - rz}, {uv.x, uv.y}, {0, 0, 0, a}, 0},
            {{p.x + rx, y, p.z + rz}, {uv.z, uv.w}, {0, 0, 0, a}, 0},
            {{p.x - rx, y, p.z + rz}, {uv.x, uv.w}, {0, 0, 0, a}, 0},
        };
        PushTriangles(softDisc_, v, 6);
    }
    FlushQuads();
    glDepthMask(GL_TRUE);
}

// Queued quads were placed for the old matrix, and FlushQuads reads viewProj_ only when it draws,
// so the flush comes before the change.
void GLRenderer::BeginQuads(const glm::mat4& viewProj) {
    FlushQuads();
    viewProj_ = viewProj;
}

// Queues triangles and starts a new draw only when the sprite page changes or the vertex buffer
// would overflow. One call must stay within kMaxBatchVertices (49152 vertices, or 8192 quads),
// because a flush before it cannot split it.
void GLRenderer::PushTriangles(const Region& region, const QuadVertex* v, size_t count) {
    int page = region.page >= 0 ? region.page : batchPage_;
    if (!quads_.empty() && page != batchPage_) FlushQuads();
    if (quads_.size() + count > kMaxBatchVertices) FlushQuads();
    batchPage_ = page;
    quads_.insert(quads_.end(), v, v + count);
}

// Takes x, y, width and height in framebuffer pixels from the bottom left, or null for no clip. An
// unchanged clip returns early and keeps the batch whole; otherwise the queue is drawn under the
// old clip first. Negative sizes become 0, as glScissor rejects them, and an empty rectangle then
// hides everything.
void GLRenderer::SetClip(const glm::ivec4* scissor) {
    bool on = scissor != nullptr;
    if (on == clipOn_ && (!on || *scissor == clip_)) return;
    FlushQuads();
    clipOn_ = on;
    if (on) {
        clip_ = *scissor;
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip_.x, clip_.y, std::max(clip_.z, 0), std::max(clip_.w, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GLRenderer::FlushQuads() {
    if (quads_.empty()) return;
    glUseProgram(quadProgram_);
    glUniformMatrix4fv(uQuadViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(
        GL_TEXTURE_2D,
        spritePages_[size_t(std::clamp(batchPage_, 0, int(spritePages_.size()) - 1))].texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textPage_.texture);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    // A fresh store of just this batch's size, so the driver need not wait for
    // the previous draw: a software driver keeps every one alive until the
    // frame is rasterised, and the largest batch size for each was megabytes.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads_.size() * sizeof(QuadVertex)), quads_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads_.size()));
    ++stats_.drawCalls;
    quads_.clear();
}

// Frees the target and resets its fields, all but failed: that mark has to outlast a release, so
// BindTarget does not try again.
void GLRenderer::ReleaseTarget() {
    if (target_.fbo) glDeleteFramebuffers(1, &target_.fbo);
    if (target_.color) glDeleteRenderbuffers(1, &target_.color);
    if (target_.depth) glDeleteRenderbuffers(1, &target_.depth);
    const bool failed = target_.failed;
    target_ = Target{};
    target_.failed = failed;
}

// Binds the multisampled target, making it anew when the size or the wanted count changed. False
// means the frame goes straight to the window, because one sample is wanted or the driver offers
// no more. After one failure it is not tried again, for captures either.
bool GLRenderer::BindTarget() {
    const int wanted = captureQuality ? kSamples : liveSamples_;
    if (target_.failed || wanted <= 1) return false;
    if (!target_.fbo || target_.width != width_ || target_.height != height_ ||
        target_.wanted != wanted) {
        ReleaseTarget();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        const int samples = std::min(wanted, int(most));
        if (samples <= 1) {
            target_.failed = true;
            return false;
        }
        glGenFramebuffers(1, &target_.fbo);
        glGenRenderbuffers(1, &target_.color);
        glGenRenderbuffers(1, &target_.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width_,
                                         height_);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  target_.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  target_.depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Log::Warning("Renderer: no multisampled frame target here; edges stay aliased");
            ReleaseTarget();
            target_.failed = true;
            return false;
        }
        target_.width = width_;
        target_.height = height_;
        target_.samples = samples;
        // Keeps the count asked for beside the one granted. If 8 were asked for and the driver
        // allowed 4, comparing the granted count would rebuild the target on each frame.
        target_.wanted = wanted;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    return true;
}

void GLRenderer::RenderFrame(SceneManager& scenes, int width, int height) {
    long frames = stats_.frames;
    stats_ = RenderStats{};
    stats_.frames = frames + 1;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    const bool multisampled = BindTarget();
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    clipOn_ = false;
    glDisable(GL_CULL_FACE);

    lists_.Clear();
    auto& canvases = lists_.canvases;
    for (Scene* s : {&scenes.persistent(), &scenes.active()})
        for (auto& r : s->roots()) Collect(*r, lists_, false);
    Light* light = lists_.light && lists_.light->enabled() ? lists_.light : nullptr;
    if (light) {
        light_.direction = glm::normalize(light->node()->forward());
        light_.color = light->color * light->intensity;
        light_.ambientSky = light->ambientSky;
        light_.ambientGround = light->ambientGround;
        light_.rim = light->rim;
    } else {
        light_ = LightState{};
        light_.direction = glm::normalize(light_.direction);
    }
    PrepareBatches();
    // Stable by layer, then order; an insertion sort needs no scratch memory
    // and a screen has a few dozen canvases.
    const auto before = [](Canvas* a, Canvas* b) {
        if (a->effectiveSortingLayer() != b->effectiveSortingLayer())
            return a->effectiveSortingLayer() < b->effectiveSortingLayer();
        return a->effectiveSortingOrder() < b->effectiveSortingOrder();
    };
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && before(canvases[j], canvases[j - 1]); --j)
            std::swap(canvases[j], canvases[j - 1]);

    std::erase_if(canvases, [&](Canvas* c) {
        if (c->rootCanvas()->renderMode != RenderMode::WorldSpace) return false;
        lists_.worldCanvases.push_back(c);
        return true;
    });

    auto& cameras = lists_.cameras;
    Camera::SortByDepth(cameras);
    bool uiDrawn = false;
    if (cameras.empty() || cameras.front()->clearFlags == CameraClear::Depth ||
        cameras.front()->clearFlags == CameraClear::Nothing) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* cam : cameras) {
        ClearFor(*cam);
        cameraPos_ = cam->node()->position();
        viewProj_ = cam->ViewProjection(width_, height_);
        DrawWorld(*cam);
        viewProj_ = cam->ViewProjection(width_, height_);
        DrawParticles(*cam, lists_.particles);
        auto& seen = lists_.seen;
        seen.clear();
        for (Canvas* c : lists_.worldCanvases)
            if (cam->Sees(c->node()->layer())) seen.push_back(c);
        if (!seen.empty()) {
            viewProj_ = cam->ViewProjection(width_, height_);
            DrawCanvases(seen, true);
        }
        // Screen canvases belong to the orthographic camera that sees the UI
        // layer; a perspective camera would only smear them.
        if (cam->orthographic && cam->Sees(kUILayer) && !canvases.empty()) {
            viewProj_ = cam->ViewProjection(width_, height_);
            DrawCanvases(canvases, false);
            uiDrawn = true;
        }
    }
    if (!uiDrawn && !canvases.empty()) {
        // No camera claims the UI layer: the canvases still show, through the
        // standard UI camera.
        // Kept: a component allocates its liveness flag when made.
        if (!uiCamera_) uiCamera_ = std::make_unique<Camera>();
        Camera& ui = *uiCamera_;
        Camera::MakeUICamera(ui);
        float aspect = float(width_) / float(height_);
        viewProj_ = ui.ProjectionMatrix(aspect);  // at the origin, looking along +z
        cameraPos_ = glm::vec3(0.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCanvases(canvases, false);
    }
    FlushQuads();
    SetClip(nullptr);
    glBindVertexArray(0);
    if (multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Copies the last frame out of the window's framebuffer, so it has to follow RenderFrame. GL's
// first row is the bottom one and the result starts at the top: with a height of 3, row 0 comes
// from raw row 2.
bool GLRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = width_;
    height = height_;
    std::vector<std::uint8_t> raw(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);  // the resolved frame
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + size_t(y) * row, raw.data() + size_t(height - 1 - y) * row, row);
    // The back buffer may hold alpha below one where blending wrote it; a
    // screenshot shows what the window shows: opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // Answers for GL errors recorded since glGetError was last called, not just for this read.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace eng
