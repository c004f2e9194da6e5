#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

namespace eng {
namespace {

// Every generated mesh, smooth and flat: indices in range, unit normals that
// point away from the shape's axis (outwards), bounds of the documented size.
TEST(RenderMesh, EveryKindIsWellFormedWithOutwardNormals) {
    struct Expect {
        MeshKind kind;
        glm::vec3 min, max;
    };
    const Expect table[] = {
        {MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {MeshKind::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {MeshKind::Cone, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {MeshKind::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {MeshKind::RoundedBox, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Torus, {-0.5f, -0.15f, -0.5f}, {0.5f, 0.15f, 0.5f}},
        {MeshKind::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Hemisphere, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshKind::Frustum, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    };
    ASSERT_EQ(std::size(table), std::size(kAllMeshKinds));
    for (const auto& e : table)
        for (bool flat : {false, true}) {
            SCOPED_TRACE(std::string(MeshKindName(e.kind)) + (flat ? " flat" : " smooth"));
            MeshData m = BuildMesh(e.kind, flat);
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
            for (const auto& v : m.vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            }
            EXPECT_LT(glm::length(lo - e.min), 1e-4f);
            EXPECT_LT(glm::length(hi - e.max), 1e-4f);
            // Outwards: from the shape's centre line (the y axis) for the round
            // kinds, from a point inside for the other convex ones, from the
            // ring through the tube for the torus; a plane faces up.
            for (size_t t = 0; t < m.indices.size(); t += 3) {
                glm::vec3 c(0.0f), n(0.0f);
                for (int k = 0; k < 3; ++k) {
                    c += m.vertices[m.indices[t + k]].position / 3.0f;
                    n += m.vertices[m.indices[t + k]].normal;
                }
                glm::vec3 centre(0.0f);
                if (e.kind == MeshKind::Plane) centre = {c.x, -1.0f, c.z};
                if (e.kind == MeshKind::Cylinder || e.kind == MeshKind::Cone)
                    centre = {0.0f, c.y, 0.0f};
                if (e.kind == MeshKind::Capsule)
                    centre = {0.0f, std::clamp(c.y, -0.5f, 0.5f), 0.0f};
                if (e.kind == MeshKind::Wedge) centre = {0.0f, -0.2f, -0.2f};
                if (e.kind == MeshKind::Hemisphere) centre = {0.0f, 0.2f, 0.0f};
                if (e.kind == MeshKind::Frustum) centre = {0.0f, 0.5f, 0.0f};
                if (e.kind == MeshKind::Torus) {
                    glm::vec2 ring(c.x, c.z);
                    ring = glm::length(ring) > 1e-6f ? glm::normalize(ring) * 0.35f : ring;
                    centre = {ring.x, 0.0f, ring.y};
                }
                glm::vec3 out = c - centre;
                if (glm::length(out) < 1e-4f) continue;  // caps: the centre is on the face
                EXPECT_GT(glm::dot(n, out), -1e-4f) << "triangle " << t / 3;
            }
        }
}

TEST(RenderMesh, FlatShadingGivesEachTriangleOneNormal) {
    MeshData m = BuildMesh(MeshKind::Sphere, true);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const auto& a = m.vertices[m.indices[t]].normal;
        EXPECT_EQ(a, m.vertices[m.indices[t + 1]].normal);
        EXPECT_EQ(a, m.vertices[m.indices[t + 2]].normal);
    }
    // Smooth spheres share vertices between triangles; flat ones cannot.
    EXPECT_LT(BuildMesh(MeshKind::Sphere, false).vertices.size(), m.vertices.size());
}

// The rounded box is the cube with soft edges: its faces stay flat in the
// middle and its corners sit on the rounding sphere, not on the cube's corner.
TEST(RenderMesh, RoundedBoxKeepsFlatFacesAndRoundCorners) {
    MeshData m = BuildMesh(MeshKind::RoundedBox, false);
    const float c = 0.5f - 0.15f;
    float farthest = 0.0f, topMinX = 1.0f, topMaxX = -1.0f;
    for (const auto& v : m.vertices) {
        farthest = std::max(farthest, glm::length(v.position));
        if (std::abs(v.position.y - 0.5f) < 1e-5f) {
            topMinX = std::min(topMinX, v.position.x);
            topMaxX = std::max(topMaxX, v.position.x);
            EXPECT_NEAR(v.normal.y, 1.0f, 1e-4f);
        }
        // Every point is the inner box grown by the rounding radius.
        glm::vec3 inner = glm::clamp(v.position, glm::vec3(-c), glm::vec3(c));
        EXPECT_NEAR(glm::length(v.position - inner), 0.15f, 1e-4f);
    }
    // The top is flat out to where the rounding starts.
    EXPECT_NEAR(topMinX, -c, 1e-4f);
    EXPECT_NEAR(topMaxX, c, 1e-4f);
    EXPECT_NEAR(farthest, glm::length(glm::vec3(c)) + 0.15f, 1e-4f);
    EXPECT_LT(farthest, glm::length(glm::vec3(0.5f)) - 0.05f);
}

TEST(RenderMesh, KindNamesRoundTrip) {
    for (MeshKind k : kAllMeshKinds) EXPECT_EQ(ParseMeshKind(MeshKindName(k)), k);
    EXPECT_FALSE(ParseMeshKind("teapot"));
    EXPECT_FALSE(ParseMeshKind("Torus"));
    EXPECT_FALSE(ParseMeshKind(""));
}

}  // namespace
}  // namespace eng
