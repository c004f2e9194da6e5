/*
 * Generates the vertices and triangle indices of the built-in shapes in code, with no model files.
 * Smooth picks a shape function, which appends to a Builder, and the finished MeshData is moved
 * out. BuildMesh returns that smooth mesh as it is, or splits it into separate triangles with one
 * normal each for the faceted look. MeshBounds builds the smooth meshes once and keeps just their
 * boxes. Bounds and name parsing both walk kAllMeshKinds, so a new kind has to be added there, at
 * the position of its enum value, as well as in the switches.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the axis: round enough at phone sizes
// Has to stay even. Sphere looks for the equator where r * 2 equals rings; with an odd count no
// row falls there, and the capsule loses its repeated row and full width. Hemisphere uses half of
// it, 6 rings.
constexpr int kRings = 12;

// Collects one mesh. Add returns the index of the new vertex and never merges equal positions,
// because corners shared by two faces need a different normal for each.
struct Builder {
    MeshData m;
    std::uint32_t Add(glm::vec3 p, glm::vec3 n) {
        m.vertices.push_back({p, n});
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

void Box(Builder& b) {
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const auto& n : normals) {
        // Two axes spanning the face.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // With v = n × u, u × v gives n back, so p0, p1, p2, p3 run counter-clockwise seen from
        // outside. For n = +x, u is +y and v is +z.
        glm::vec3 v = glm::cross(n, u);
        glm::vec3 c = n * 0.5f;
        auto p0 = b.Add(c - u * 0.5f - v * 0.5f, n);
        auto p1 = b.Add(c + u * 0.5f - v * 0.5f, n);
        auto p2 = b.Add(c + u * 0.5f + v * 0.5f, n);
        auto p3 = b.Add(c - u * 0.5f + v * 0.5f, n);
        b.Quad(p0, p1, p2, p3);
    }
}

// A surface of revolution around y through the profile points (radius, y)
// with normals given per profile point.
void Lathe(Builder& b, const std::vector<glm::vec2>& profile,
           const std::vector<glm::vec2>& normals) {
    // Indices count from the vertices already in the builder, so several parts can share one mesh.
    // `normals` needs an entry for each profile point.
    const auto base = static_cast<std::uint32_t>(b.m.vertices.size());
    const int rows = static_cast<int>(profile.size());
    // Each row gets kSegments + 1 = 25 vertices; the last lies on the first again, so the quads
    // below can use s + 1 without wrapping round.
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2.0f * kPi * float(s) / float(kSegments);
            float ca = std::cos(a), sa = std::sin(a);
            glm::vec3 p(profile[r].x * ca, profile[r].y, profile[r].x * sa);
            glm::vec3 n(normals[r].x * ca, normals[r].y, normals[r].x * sa);
            // A zero normal cannot be normalized without dividing by zero, so it becomes straight
            // up.
            b.Add(p, glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0));
        }
    const int stride = kSegments + 1;
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // Joins a row to the next one. With base 0, r = 1 and s = 2 the corners are 27, 28, 53
            // and 52. Where a row has radius 0, as at the tip of the cone, one of the two
            // triangles has no area.
            auto i0 = base + std::uint32_t(r * stride + s);
            auto i1 = i0 + 1;
            auto i2 = i0 + std::uint32_t(stride) + 1;
            auto i3 = i0 + std::uint32_t(stride);
            b.Quad(i0, i1, i2, i3);
        }
}

// A fan around a centre vertex. It adds its own rim vertices instead of reusing those of the side
// wall, so the edge between cap and wall stays sharp. `up` changes the normal only, not the order
// of the indices.
void Disc(Builder& b, float y, float radius, bool up) {
    glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    auto centre = b.Add({0, y, 0}, n);
    auto first = static_cast<std::uint32_t>(b.m.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2.0f * kPi * float(s) / float(kSegments);
        b.Add({radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (int s = 0; s < kSegments; ++s)
        b.Tri(centre, first + std::uint32_t(s), first + std::uint32_t(s) + 1);
}

// Builds a half-circle profile from the bottom pole to the top and hands it to Lathe. The lower
// half, equator included, is moved by yOffsetBottom and the rest by yOffsetTop. The capsule passes
// -0.5 and 0.5 with radius 0.5: its equator appears at y = -0.5 and again at 0.5, which leaves a
// straight side 1 high and a total height of 2.
void Sphere(Builder& b, float radius, float yOffsetTop, float yOffsetBottom, int rings) {
    std::vector<glm::vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * float(r) / float(rings);  // 0 at the bottom pole
        float y = -std::cos(phi), x = std::sin(phi);
        float off = r * 2 <= rings ? yOffsetBottom : yOffsetTop;
        profile.push_back({x * radius, y * radius + off});
        normals.push_back({x, y});
        // The capsule repeats the equator so both halves meet the cylinder.
        if (yOffsetTop != yOffsetBottom && r * 2 == rings) {
            profile.push_back({x * radius, y * radius + yOffsetTop});
            normals.push_back({x, y});
        }
    }
    Lathe(b, profile, normals);
}

// The unit cube with its edges rounded by `kRound`: face grids whose outer
// cells are pushed onto quarter circles, so the flat middle stays two triangles
// wide and the bevel gets its own rows.
constexpr float kRound = 0.15f;

void RoundedBox(Builder& b) {
    const float c = 0.5f - kRound;
    // tan(0°, 15°, 30°, 45°): even steps of angle over each face's half of the bevel.
    const float steps[] = {0.0f, 0.26795f, 0.57735f, 1.0f};
    // Eight ascending coordinates, about -0.5, -0.437, -0.390, -0.35 and the same mirrored. The
    // first loop runs backwards to keep them in order; the gap from -0.35 to 0.35 is the flat
    // middle.
    std::vector<float> coords;
    for (int i = 3; i >= 0; --i) coords.push_back(-c - kRound * steps[i]);
    for (int i = 0; i <= 3; ++i) coords.push_back(c + kRound * steps[i]);
    const int n = static_cast<int>(coords.size());
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const auto& face : normals) {
        glm::vec3 u = std::abs(face.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(face, u);
        const auto base = static_cast<std::uint32_t>(b.m.vertices.size());
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                glm::vec3 p = face * 0.5f + u * coords[size_t(i)] + v * coords[size_t(j)];
                // The nearest point of the inner cube of half size 0.35; the surface lies kRound
                // away from it. In the flat middle only the face axis is clamped and p stays put.
                // At an edge, p = (0.5, 0.5, 0) gives inner (0.35, 0.35, 0) and a diagonal
                // direction, so the vertex lands near (0.456, 0.456, 0). The neighbouring face
                // computes the same point and normal, which closes the seam.
                glm::vec3 inner = glm::clamp(p, glm::vec3(-c), glm::vec3(c));
                glm::vec3 d = p - inner;
                glm::vec3 dir = glm::length(d) > 1e-6f ? glm::normalize(d) : face;
                b.Add(inner + dir * kRound, dir);
            }
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                auto i0 = base + std::uint32_t(j * n + i);
                b.Quad(i0, i0 + 1, i0 + std::uint32_t(n) + 1, i0 + std::uint32_t(n));
            }
    }
}

void Torus(Builder& b) {
    constexpr float kMajor = 0.35f, kMinor = 0.15f;
    constexpr int kTube = 12;
    const auto base = static_cast<std::uint32_t>(b.m.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2.0f * kPi * float(s) / float(kSegments);
        glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
        for (int t = 0; t <= kTube; ++t) {
            float q = 2.0f * kPi * float(t) / float(kTube);
            // `out` and the y axis are perpendicular unit vectors, so n already has length 1.
            // Added to kMajor, the tube reaches from radius 0.2 to 0.5.
            glm::vec3 n = out * std::cos(q) + glm::vec3(0, std::sin(q), 0);
            b.Add(out * kMajor + n * kMinor, n);
        }
    }
    const std::uint32_t stride = kTube + 1;
    for (int s = 0; s < kSegments; ++s)
        for (int t = 0; t < kTube; ++t) {
            auto i0 = base + std::uint32_t(s) * stride + std::uint32_t(t);
            b.Quad(i0, i0 + 1, i0 + stride + 1, i0 + stride);
        }
}

void Wedge(Builder& b) {
    // Corners of the triangular section (y, z), repeated at x = -0.5 and +0.5.
    const glm::vec3 p[6] = {{-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f},
                            {0.5f, -0.5f, -0.5f},  {0.5f, 0.5f, -0.5f},  {0.5f, -0.5f, 0.5f}};
    // Every face adds its own corners, which keeps the edges sharp. The order in which the Add
    // calls run is unspecified, but each returned index still belongs to its own corner, so only
    // the layout of the vertex list can differ.
    auto quad = [&](int a, int c, int d, int e, glm::vec3 n) {
        b.Quad(b.Add(p[a], n), b.Add(p[c], n), b.Add(p[d], n), b.Add(p[e], n));
    };
    auto tri = [&](int a, int c, int d, glm::vec3 n) {
        b.Tri(b.Add(p[a], n), b.Add(p[c], n), b.Add(p[d], n));
    };
    quad(0, 3, 5, 2, {0, -1, 0});                                   // bottom
    quad(0, 1, 4, 3, {0, 0, -1});                                   // back
    quad(1, 2, 5, 4, glm::normalize(glm::vec3(0.0f, 1.0f, 1.0f)));  // slope
    tri(0, 2, 1, {-1, 0, 0});
    tri(3, 4, 5, {1, 0, 0});
}

MeshData Smooth(MeshKind kind) {
    Builder b;
    switch (kind) {
        case MeshKind::Box:
            Box(b);
            break;
        case MeshKind::Sphere:
            Sphere(b, 0.5f, 0.0f, 0.0f, kRings);
            break;
        case MeshKind::Cylinder:
            Lathe(b, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0}, {1, 0}});
            Disc(b, 1.0f, 0.5f, true);
            Disc(b, -1.0f, 0.5f, false);
            break;
        case MeshKind::Capsule:
            Sphere(b, 0.5f, 0.5f, -0.5f, kRings);
            break;
        case MeshKind::Cone: {
            // Slant normal of a cone of radius 0.5 and height 1.
            glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
            Lathe(b, {{0.5f, 0.0f}, {0.0f, 1.0f}}, {n, n});
            Disc(b, 0.0f, 0.5f, false);
            break;
        }
        case MeshKind::RoundedBox:
            RoundedBox(b);
            break;
        case MeshKind::Torus:
            Torus(b);
            break;
        case MeshKind::Wedge:
            Wedge(b);
            break;
        case MeshKind::Hemisphere: {
            std::vector<glm::vec2> profile, normals;
            const int rings = kRings / 2;
            for (int r = 0; r <= rings; ++r) {
                float phi = 0.5f * kPi * float(r) / float(rings);  // 0 at the rim
                profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi)});
                normals.push_back({std::cos(phi), std::sin(phi)});
            }
            Lathe(b, profile, normals);
            Disc(b, 0.0f, 0.5f, false);
            break;
        }
        case MeshKind::Frustum: {
            glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.25f));
            Lathe(b, {{0.5f, 0.0f}, {0.25f, 1.0f}}, {n, n});
            Disc(b, 1.0f, 0.25f, true);
            Disc(b, 0.0f, 0.5f, false);
            break;
        }
        case MeshKind::Plane: {
            // 11 × 11 vertices for 10 × 10 cells of size 1. The builder is still empty here, so
            // the indices need no base.
            const int cells = 10;
            for (int z = 0; z <= cells; ++z)
                for (int x = 0; x <= cells; ++x)
                    b.Add({float(x) - 5.0f, 0.0f, float(z) - 5.0f}, {0, 1, 0});
            for (int z = 0; z < cells; ++z)
                for (int x = 0; x < cells; ++x) {
                    auto i = std::uint32_t(z * (cells + 1) + x);
                    b.Quad(i, i + cells + 1, i + cells + 2, i + 1);
                }
            break;
        }
    }
    // `b.m` is a member, not a local variable, so without std::move the return would copy both
    // vectors.
    return std::move(b.m);
}

}  // namespace

MeshData BuildMesh(MeshKind kind, bool flat) {
    MeshData smooth = Smooth(kind);
    if (!flat) return smooth;
    MeshData out;
    // An upper bound, since triangles without area are dropped below. The smooth cone has 72
    // triangles, 24 of them collapsed at the tip, so 48 remain with 144 vertices.
    out.vertices.reserve(smooth.indices.size());
    for (size_t i = 0; i + 2 < smooth.indices.size(); i += 3) {
        glm::vec3 a = smooth.vertices[smooth.indices[i]].position;
        glm::vec3 b = smooth.vertices[smooth.indices[i + 1]].position;
        glm::vec3 c = smooth.vertices[smooth.indices[i + 2]].position;
        glm::vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        if (len < 1e-9f) continue;  // pole slivers
        n /= len;
        // Keep the face turned the way the surface normals point.
        glm::vec3 avg = smooth.vertices[smooth.indices[i]].normal +
                        smooth.vertices[smooth.indices[i + 1]].normal +
                        smooth.vertices[smooth.indices[i + 2]].normal;
        // The cross product alone cannot tell outside from inside, because index order differs
        // between shapes: Box runs counter-clockwise seen from outside, Lathe clockwise. Only the
        // normal is flipped; the indices keep their order.
        if (glm::dot(n, avg) < 0) n = -n;
        for (int k = 0; k < 3; ++k) {
            out.vertices.push_back({smooth.vertices[smooth.indices[i + k]].position, n});
            out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size() - 1));
        }
    }
    return out;
}

const MeshBox& MeshBounds(MeshKind kind) {
    // Filled on the first call and kept, so the returned reference stays valid. Entries are looked
    // up by enum value, which works because kAllMeshKinds lists the kinds in enum order.
    static const auto boxes = [] {
        std::vector<MeshBox> out;
        for (MeshKind k : kAllMeshKinds) {
            const MeshData d = BuildMesh(k, false);
            // Starts inside out, so the first vertex sets both corners.
            MeshBox b{glm::vec3(1e30f), glm::vec3(-1e30f)};
            for (const MeshVertex& v : d.vertices) {
                b.min = glm::min(b.min, v.position);
                b.max = glm::max(b.max, v.position);
            }
            out.push_back(b);
        }
        return out;
    }();
    return boxes[static_cast<size_t>(kind)];
}

std::string_view MeshKindName(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return "box";
        case MeshKind::Sphere:
            return "sphere";
        case MeshKind::Cylinder:
            return "cylinder";
        case MeshKind::Capsule:
            return "capsule";
        case MeshKind::Cone:
            return "cone";
        case MeshKind::Plane:
            return "plane";
        case MeshKind::RoundedBox:
            return "roundedbox";
        case MeshKind::Torus:
            return "torus";
        case MeshKind::Wedge:
            return "wedge";
        case MeshKind::Hemisphere:
            return "hemisphere";
        case MeshKind::Frustum:
            return "frustum";
    }
    // Reached only by a value outside the enum.
    return "box";
}

// Compares with the names MeshKindName returns, so the two always agree. The match is exact,
// including case; an unknown name gives nullopt, not a default shape.
std::optional<MeshKind> ParseMeshKind(std::string_view name) {
    for (MeshKind k : kAllMeshKinds)
        if (MeshKindName(k) == name) return k;
    return std::nullopt;
}

}  // namespace eng
