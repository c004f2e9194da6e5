// The UI pass and the particle pass of the GL renderer.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SpriteStore.h"
#include "engine/render/TextCache.h"
#include "engine/render/UiText.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {

using QV = GLRenderer::QuadVertex;

// Clamping comes first because a value above 1 would not fit the byte. Adding 0.5 rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.
void SetColor(QV& v, const glm::vec4& c) {
    for (int k = 0; k < 4; ++k)
        v.color[k] = std::uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Emits rectangles and fans in a node's local rectangle space.
struct Emitter {
    // Held by reference, like the region below, so an Emitter must not outlive either; the callers
    // here build one on the stack for each shape.
    GLRenderer& r;
    const GLRenderer::Region& region;
    glm::mat4 model;
    glm::vec4 color;
    float mode;

    QV Vertex(glm::vec2 p, glm::vec2 uv) const {
        QV v;
        v.position = glm::vec3(model * glm::vec4(p, 0.0f, 1.0f));
        v.uv = uv;
        SetColor(v, color);
        v.mode = mode;
        return v;
    }
    // Local rectangle [p0, p1] (y up) showing the texture part [t0, t1] of the
    // region in 0..1 region coordinates (y down, as images are stored).
    void Rect(glm::vec2 p0, glm::vec2 p1, glm::vec2 t0, glm::vec2 t1) const {
        if (p1.x <= p0.x || p1.y <= p0.y) return;
        auto uv = [&](glm::vec2 t) {
            return glm::vec2(region.uv.x + (region.uv.z - region.uv.x) * t.x,
                             region.uv.y + (region.uv.w - region.uv.y) * t.y);
        };
        QV a = Vertex({p0.x, p0.y}, uv({t0.x, t1.y}));
        QV b = Vertex({p1.x, p0.y}, uv({t1.x, t1.y}));
        QV c = Vertex({p1.x, p1.y}, uv({t1.x, t0.y}));
        QV d = Vertex({p0.x, p1.y}, uv({t0.x, t0.y}));
        QV v[6] = {a, b, c, a, c, d};
        r.PushTriangles(region, v, 6);
    }
    // Texture coordinates follow the position inside `full`.
    glm::vec2 UvAt(const eng::Rect& full, glm::vec2 p) const {
        float tx = full.width > 0 ? (p.x - full.x) / full.width : 0;
        float ty = full.height > 0 ? 1.0f - (p.y - full.y) / full.height : 0;
        return {region.uv.x + (region.uv.z - region.uv.x) * tx,
                region.uv.y + (region.uv.w - region.uv.y) * ty};
    }
    void Fan(const eng::Rect& full, glm::vec2 centre, std::span<const glm::vec2> rim) const {
        for (size_t i = 0; i + 1 < rim.size(); ++i) {
            QV v[3] = {Vertex(centre, UvAt(full, centre)), Vertex(rim[i], UvAt(full, rim[i])),
                       Vertex(rim[i + 1], UvAt(full, rim[i + 1]))};
            r.PushTriangles(region, v, 3);
        }
    }
};

// Where a ray from `c` at `angle` leaves the rectangle.
glm::vec2 RimPoint(const eng::Rect& rc, glm::vec2 c, float angle) {
    // Takes the nearest crossing among the edges the ray heads towards. From the middle of a 100
    // by 100 rectangle at angle 0, d is (1, 0), t is 50 and the result is the middle of the right
    // edge.
    glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e30f;
    // The 1e-6 threshold matters when the centre lies on an edge. At angle pi, sin yields about
    // -1e-7 rather than 0; a plain sign test would find the bottom edge at distance 0 and collapse
    // the rim point onto the centre.
    if (d.x > 1e-6f) t = std::min(t, (rc.x + rc.width - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (rc.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (rc.y + rc.height - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (rc.y - c.y) / d.y);
    if (t > 1e29f) t = 0;
    return c + d * std::max(t, 0.0f);
}

// The filled sector from `start`, sweeping `sweep` radians (negative: clockwise).
void RadialFill(const Emitter& e, const eng::Rect& rc, glm::vec2 centre, float start, float sweep) {
    constexpr float kPi = std::numbers::pi_v<float>;
    if (std::abs(sweep) < 1e-5f) return;
    const glm::vec2 corners[4] = {
        rc.min(), {rc.x + rc.width, rc.y}, rc.max(), {rc.x, rc.y + rc.height}};
    // Progress along the sweep and angle of the corners it passes: at most four.
    std::array<std::pair<float, float>, 4> inside;
    size_t passed = 0;
    for (auto& k : corners) {
        glm::vec2 d = k - centre;
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x);
        // Progress of this corner along the sweep direction, in [0, 2π).
        float prog = sweep > 0 ? a - start : start - a;
        while (prog < 0) prog += 2 * kPi;
        while (prog >= 2 * kPi) prog -= 2 * kPi;
        if (prog > 1e-5f && prog < std::abs(sweep) - 1e-5f) inside[passed++] = {prog, a};
    }
    for (size_t i = 1; i < passed; ++i)
        for (size_t j = i; j > 0 && inside[j] < inside[j - 1]; --j)
            std::swap(inside[j], inside[j - 1]);
    std::array<glm::vec2, 6> rim;
    size_t n = 0;
    rim[n++] = RimPoint(rc, centre, start);
    for (size_t i = 0; i < passed; ++i) rim[n++] = RimPoint(rc, centre, inside[i].second);
    rim[n++] = RimPoint(rc, centre, start + sweep);
    e.Fan(rc, centre, std::span<const glm::vec2>(rim.data(), n));
}

// Splits the image into rectangles or a radial fan according to its type. `rc` is in the node's
// local units, and `spriteSize` gives the tile size and turns border widths into texture
// fractions. Each branch crops the texture along with the shape, so a partial fill or a cut tile
// shows part of the sprite instead of squeezing it.
void DrawImageShape(const Emitter& e, const Image& img, const eng::Rect& rc, glm::vec2 spriteSize) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const glm::vec2 p0 = rc.min(), p1 = rc.max();
    switch (img.type) {
        case ImageType::Tiled:
            if (img.border == glm::vec4(0.0f) && spriteSize.x >= 1 && spriteSize.y >= 1) {
                // Native-size tiles from the bottom-left; the last row and column are cut.
                const int cols = int(std::ceil(rc.width / spriteSize.x)),
                          rows = int(std::ceil(rc.height / spriteSize.y));
                // Each tile costs six vertices, so this bounds one image at 24576 of them.
                if (cols * rows > 4096) {  // a runaway rectangle: stretch instead
                    e.Rect(p0, p1, {0, 0}, {1, 1});
                    return;
                }
                for (int j = 0; j < rows; ++j)
                    for (int i = 0; i < cols; ++i) {
                        glm::vec2 a(p0.x + float(i) * spriteSize.x, p0.y + float(j) * spriteSize.y);
                        // Rounding up the counts makes the last tile overhang, and this trims it.
                        // A 250 wide rectangle with 100 wide tiles gets three columns, the last 50
                        // wide with f.x = 0.5.
                        glm::vec2 b = glm::min(a + spriteSize, p1);
                        glm::vec2 f = (b - a) / spriteSize;
                        // A cut tile keeps the left and bottom part of the sprite. Texture y runs
                        // down, so the bottom part is the range from 1 - f.y to 1.
                        e.Rect(a, b, {0, 1 - f.y}, {f.x, 1});
                    }
                return;
            }
            [[fallthrough]];  // with borders: the centre stretches like a sliced image
        case ImageType::Sliced: {
            glm::vec4 b = img.border;  // left, bottom, right, top (sprite pixels = design units)
            // Without borders, or without a size to turn them into texture fractions, the image is
            // simply stretched.
            if (b == glm::vec4(0.0f) || spriteSize.x <= 0 || spriteSize.y <= 0) {
                e.Rect(p0, p1, {0, 0}, {1, 1});
                return;
            }
            // Borders shrink together when the rectangle is smaller than they are.
            float sx = std::min(1.0f, rc.width / std::max(b.x + b.z, 1e-6f));
            float sy = std::min(1.0f, rc.height / std::max(b.y + b.w, 1e-6f));
            // Only the positions use the shrink factors; the texture cuts below stay put, so the
            // whole border is squeezed in. With left and right borders of 20 in a 30 wide
            // rectangle, sx is 0.75, each border is 15 wide and the middle column is empty.
            float xs[4] = {p0.x, p0.x + b.x * sx, p1.x - b.z * sx, p1.x};
            float ys[4] = {p0.y, p0.y + b.y * sy, p1.y - b.w * sy, p1.y};
            float us[4] = {0, b.x / spriteSize.x, 1 - b.z / spriteSize.x, 1};
            // Texture rows run downwards: bottom border is at the end.
            float vs[4] = {1, 1 - b.y / spriteSize.y, b.w / spriteSize.y, 0};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    if (i == 1 && j == 1 && !img.fillCenter) continue;
                    // vs falls as j rises, so vs[j + 1] is the upper texture edge of the cell and
                    // vs[j] the lower.
                    e.Rect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                           {us[i + 1], vs[j]});
                }
            return;
        }
        case ImageType::Filled: {
            float f = std::clamp(img.fillAmount(), 0.0f, 1.0f);
            if (f <= 0) return;
            if (img.fillMethod == FillMethod::Horizontal) {
                float w = rc.width * f;
                // Origin 1 fills from the right, other values from the left. At f = 0.25 and a
                // width of 200, the right-hand 50 units show the texture from 0.75 to 1.
                if (img.fillOrigin == 1)
                    e.Rect({p1.x - w, p0.y}, p1, {1 - f, 0}, {1, 1});
                else
                    e.Rect(p0, {p0.x + w, p1.y}, {0, 0}, {f, 1});
                return;
            }
            if (img.fillMethod == FillMethod::Vertical) {
                float h = rc.height * f;
                // Origin 1 fills down from the top, which is texture row 0; other values fill up
                // from the bottom.
                if (img.fillOrigin == 1)
                    e.Rect({p0.x, p1.y - h}, p1, {0, 0}, {1, f});
                else
                    e.Rect(p0, {p1.x, p0.y + h}, {0, 1 - f}, {1, 1});
                return;
            }
            // A complete radial fill is the plain rectangle, whatever its origin or direction.
            if (f >= 1) {
                e.Rect(p0, p1, {0, 0}, {1, 1});
                return;
            }
            // Angles grow anticlockwise, so a clockwise sweep is negative.
            const float dir = img.fillClockwise ? -1.0f : 1.0f;
            const glm::vec2 mid = rc.center();
            if (img.fillMethod == FillMethod::Radial360) {
                // Origins: bottom, right, top, left.
                const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
                // The mask keeps the index within the four entries for any stored origin.
                RadialFill(e, rc, mid, starts[img.fillOrigin & 3], dir * 2 * kPi * f);
            } else if (img.fillMethod == FillMethod::Radial180) {
                // Origins: bottom, left, top, right edge; the sweep starts on the
                // side the clock hand comes from.
                const glm::vec2 centres[4] = {
                    {mid.x, p0.y}, {p0.x, mid.y}, {mid.x, p1.y}, {p1.x, mid.y}};
                const float outward[4] = {kPi / 2, 0, -kPi / 2, kPi};
                int o = img.fillOrigin & 3;
                // `outward` points from the edge into the rectangle, and the sweep starts a
                // quarter turn before it. From the bottom going clockwise, start = pi/2 + pi/2 =
                // pi, so the hand moves from the left over the top to the right as f reaches 1.
                float start = outward[o] - dir * kPi / 2;
                RadialFill(e, rc, centres[o], start, dir * kPi * f);
            } else {
                // Radial90 origins: bottom-left, top-left, top-right, bottom-right corner.
                const glm::vec2 centres[4] = {p0, {p0.x, p1.y}, p1, {p1.x, p0.y}};
                const float mids[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
                int o = img.fillOrigin & 3;
                // `mids` is the diagonal into the rectangle, and the quarter sweep is centred on
                // it. Bottom-left clockwise starts at pi/4 + pi/4 = pi/2, along the left edge, and
                // ends at 0, along the bottom.
                float start = mids[o] - dir * kPi / 4;
                RadialFill(e, rc, centres[o], start, dir * kPi / 2 * f);
            }
            return;
        }
        case ImageType::Simple:
            e.Rect(p0, p1, {0, 0}, {1, 1});
            return;
    }
}

}  // namespace

void GLRenderer::DrawParticles(const Camera& cam, const std::vector<Component*>& systems) {
    if (systems.empty()) return;
    glm::mat4 camWorld = glm::inverse(cam.ViewMatrix());
    glm::vec3 right = glm::normalize(glm::vec3(camWorld[0])),
              up = glm::normalize(glm::vec3(camWorld[1]));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    for (Component* c : systems) {
        auto* ps = static_cast<ParticleSystem*>(c);
        if (!cam.Sees(ps->node()->layer())) continue;
        const Region* reg = &softDisc_;
        if (!ps->sprite.empty()) {
            const SpriteImage* img = SpriteStore::Get().Sized(ps->sprite);
            reg = img ? SpriteRegion(*img) : nullptr;
            if (!reg) continue;
        }
        glm::mat4 m = ps->worldSpace ? glm::mat4(1.0f) : ps->node()->localToWorldMatrix();
        for (const Particle& p : ps->particles()) {
            glm::vec3 c0 = glm::vec3(m * glm::vec4(p.position, 1.0f));
            glm::vec3 rx = right * (p.size * 0.5f), uy = up * (p.size * 0.5f);
            QuadVertex v[4];
            const glm::vec2 uvs[4] = {{reg->uv.x, reg->uv.w},
                                      {reg->uv.z, reg->uv.w},
                                      {reg->uv.z, reg->uv.y},
                                      {reg->uv.x, reg->uv.y}};
            const glm::vec3 ps4[4] = {c0 - rx - uy, c0 + rx - uy, c0 + rx + uy, c0 - rx + uy};
            for (int k = 0; k < 4; ++k) {
                v[k].position = ps4[k];
                v[k].uv = uvs[k];
                SetColor(v[k], p.color);
                v[k].mode = 0;
            }
            QuadVertex tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
            PushTriangles(*reg, tri, 6);
        }
    }
    FlushQuads();
    glDepthMask(GL_TRUE);
}

void GLRenderer::DrawCanvases(const std::vector<Canvas*>& canvases, bool worldSpace) {
    const glm::mat4 vp = viewProj_;
    glm::mat4 canvasToWorld(1.0f);  // of the root canvas being drawn
    auto pixelsPerLocal = [&](const glm::mat4& model) {
        glm::vec4 a = vp * model * glm::vec4(0, 0, 0, 1), b = vp * model * glm::vec4(1, 0, 0, 1);
        glm::vec2 pa = glm::vec2(a) / a.w, pb = glm::vec2(b) / b.w;
        glm::vec2 d = (pb - pa) * glm::vec2(float(width_), float(height_)) * 0.5f;
        return glm::length(d);
    };
    auto clipFor = [&](const Graphic& g) {
        Rect clip;
        if (!g.GetClipRect(clip)) {
            SetClip(nullptr);
            return;
        }
        // Clip corners from canvas space through the camera to pixels; GL
        // scissors count rows from the bottom.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (glm::vec2 c : {clip.min(), clip.max(), glm::vec2(clip.x, clip.y + clip.height),
                            glm::vec2(clip.x + clip.width, clip.y)}) {
            glm::vec4 p = vp * canvasToWorld * glm::vec4(c, 0.0f, 1.0f);
            if (p.w <= 0) continue;
            glm::vec2 ndc = glm::vec2(p) / p.w;
            glm::vec2 px((ndc.x * 0.5f + 0.5f) * float(width_),
                         (ndc.y * 0.5f + 0.5f) * float(height_));
            lo = glm::min(lo, px);
            hi = glm::max(hi, px);
        }
        if (lo.x > hi.x) lo = hi = glm::vec2(0.0f);
        glm::ivec4 sc(int(std::floor(lo.x + 0.01f)), int(std::floor(lo.y + 0.01f)), 0, 0);
        sc.z = int(std::ceil(hi.x - 0.01f)) - sc.x;
        sc.w = int(std::ceil(hi.y - 0.01f)) - sc.y;
        SetClip(&sc);
    };

    auto drawImage = [&](const Image& img, const glm::mat4& model, glm::vec4 color,
                         glm::vec2 offset) {
        const Region* reg = &white_;
        glm::vec2 spriteSize = img.spriteSize;
        if (img.hasSprite()) {
            const SpriteImage* si = SpriteStore::Get().Sized(img.spriteName);
            if (!si) return;  // the load failure is logged once; nothing to draw
            reg = SpriteRegion(*si);
            if (!reg) return;
            if (spriteSize.x <= 0 || spriteSize.y <= 0)
                spriteSize = {float(si->width), float(si->height)};
        }
        Rect rc = img.drawRect();
        rc.x += offset.x;
        rc.y += offset.y;
        Emitter e{*this, *reg, model, color, 0.0f};
        DrawImageShape(e, img, rc, spriteSize);
        ++stats_.quads;
    };

    auto drawText = [&](const Text& t, const glm::mat4& model, const glm::vec4& baseColor,
                        glm::vec4 vertexColor, glm::vec2 offset, bool shadow,
                        const glm::vec4& shadowColor) {
        const auto& runs = t.runs();
        if (runs.empty()) return;
        float ppl = pixelsPerLocal(model);
        if (!(ppl > 0.01f)) return;
        auto* rt = t.rectTransform();
        if (!rt) return;
        Rect rc = rt->rect();
        // The runs go into kept strings: a steady screen of texts allocates nothing.
        std::vector<GlyphRun>& glyphs = glyphs_;
        if (glyphs.size() > runs.size()) glyphs.resize(runs.size());
        while (glyphs.size() < runs.size()) glyphs.emplace_back();
        for (size_t i = 0; i < runs.size(); ++i) {
            const auto& r = runs[i];
            glm::vec4 c = shadow ? shadowColor : (r.hasColor ? r.color : baseColor);
            if (shadow && r.hasColor) c.a *= r.color.a;
            glyphs[i].text.assign(r.text);
            glyphs[i].color = c;
        }
        const TextStyle style = DrawStyleOf(t, ppl);
        const TextBitmap* bm = TextCache::Get().Render(glyphs, style);
        if (!bm) return;
        const Region* reg = TextRegion(*bm);
        if (!reg) return;
        // The bitmap in local units, placed by the alignment inside the rectangle.
        float w = float(bm->width) / ppl, h = float(bm->height) / ppl;
        int col = int(t.alignment) % 3, row = int(t.alignment) / 3;
        float x = col == 0 ? rc.x : col == 1 ? rc.x + (rc.width - w) * 0.5f : rc.x + rc.width - w;
        float y = row == 0 ? rc.y + rc.height - h : row == 1 ? rc.y + (rc.height - h) * 0.5f : rc.y;
        // Whole pixels keep glyphs sharp.
        x = std::round(x * ppl) / ppl + offset.x;
        y = std::round(y * ppl) / ppl + offset.y;
        Emitter e{*this, *reg, model, vertexColor, 1.0f};
        e.Rect({x, y}, {x + w, y + h}, {0, 0}, {1, 1});
        ++stats_.texts;
    };

    // Screen canvases paint in order; a world canvas hides behind nearer meshes.
    auto quadDepth = [&] {
        if (worldSpace) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(GL_FALSE);
    };

    // Recursive through itself rather than a std::function, which would
    // allocate for the captures on every pass.
    auto walk = [&](auto& self, Node& n, bool top) -> void {
        if (!n.IsAlive() || !n.activeInHierarchy()) return;
        if (!top)
            if (Canvas* nested = n.GetComponent<Canvas>(); nested && nested->overrideSorting)
                return;
        for (auto& comp : n.components()) {
            if (!comp->IsAlive() || !comp->enabled()) continue;
            Component* c = comp.get();
            if (auto* g = dynamic_cast<Graphic*>(c)) {
                if (g->IsCulled()) continue;
                glm::vec4 dc = g->drawColor();
                if (dc.a <= 0.0f) continue;
                clipFor(*g);
                glm::mat4 model = n.localToWorldMatrix();
                auto* shadow = n.GetComponent<Shadow>();
                bool useShadow = shadow && shadow->enabled();
                if (auto* img = dynamic_cast<Image*>(g)) {
                    if (useShadow) {
                        glm::vec4 sc = shadow->effectColor;
                        if (shadow->useGraphicAlpha) sc.a *= dc.a;
                        drawImage(*img, model, sc, shadow->effectDistance);
                    }
                    drawImage(*img, model, dc, {0, 0});
                } else if (auto* txt = dynamic_cast<Text*>(g)) {
                    float groupAlpha = CanvasGroup::AlphaAt(&n);
                    glm::vec4 vc = g->tint;
                    vc.a *= groupAlpha;
                    if (useShadow) {
                        glm::vec4 sc = shadow->effectColor;
                        glm::vec4 svc(
                            1, 1, 1,
                            groupAlpha *
                                (shadow->useGraphicAlpha ? g->color().a * g->tint.a : 1.0f));
                        drawText(*txt, model, g->color(), svc, shadow->effectDistance, true, sc);
                    }
                    drawText(*txt, model, g->color(), vc, {0, 0}, false, {});
                }
            } else if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
                FlushQuads();  // before the depth state changes under them
                SetClip(nullptr);
                glEnable(GL_DEPTH_TEST);
                glDepthMask(GL_TRUE);
                glm::vec4 col = mr->color;
                col.a *= CanvasGroup::AlphaAt(&n);
                DrawMesh(mr->mesh, mr->flatShading, n.localToWorldMatrix(), col, mr->unlit);
                quadDepth();
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
                FlushQuads();
                // Billboards under a canvas face the UI camera, which looks along +z.
                glm::mat4 m = ps->worldSpace ? glm::mat4(1.0f) : n.localToWorldMatrix();
                const Region* reg = &softDisc_;
                if (!ps->sprite.empty()) {
                    const SpriteImage* img = SpriteStore::Get().Sized(ps->sprite);
                    reg = img ? SpriteRegion(*img) : nullptr;
                }
                if (!reg) continue;
                float alpha = CanvasGroup::AlphaAt(&n);
                for (const Particle& p : ps->particles()) {
                    glm::vec3 c0 = glm::vec3(m * glm::vec4(p.position, 1.0f));
                    float hs = p.size * 0.5f;
                    glm::vec4 pc = p.color;
                    pc.a *= alpha;
                    QuadVertex v[4];
                    const glm::vec3 pos[4] = {c0 + glm::vec3(-hs, -hs, 0),
                                              c0 + glm::vec3(hs, -hs, 0), c0 + glm::vec3(hs, hs, 0),
                                              c0 + glm::vec3(-hs, hs, 0)};
                    const glm::vec2 uvs[4] = {{reg->uv.x, reg->uv.w},
                                              {reg->uv.z, reg->uv.w},
                                              {reg->uv.z, reg->uv.y},
                                              {reg->uv.x, reg->uv.y}};
                    for (int k = 0; k < 4; ++k) {
                        v[k].position = pos[k];
                        v[k].uv = uvs[k];
                        SetColor(v[k], pc);
                        v[k].mode = 0;
                    }
                    QuadVertex tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
                    PushTriangles(*reg, tri, 6);
                }
            }
        }
        for (auto& ch : n.children()) self(self, *ch, false);
    };

    if (!worldSpace) glClear(GL_DEPTH_BUFFER_BIT);
    quadDepth();
    viewProj_ = vp;
    for (Canvas* c : canvases) {
        canvasToWorld = c->rootCanvas()->node()->localToWorldMatrix();
        walk(walk, *c->node(), true);
    }
    FlushQuads();
    glDepthMask(GL_TRUE);
    SetClip(nullptr);
}

}  // namespace eng
