#pragma once
// Generated meshes for MeshRenderer. Sizes follow the usual primitives:
// box 1×1×1, sphere of diameter 1, cylinder and capsule 2 high and 1 wide,
// cone 1 high with a base of diameter 1 at y = 0, plane 10×10 facing +y.
// The shapes the cartoon props are made of: a rounded box (1×1×1, edges
// rounded by 0.15), a torus lying in the xz plane (1 across, 0.3 thick), a
// wedge (the 1×1×1 box cut from its top back edge to its bottom front edge),
// a hemisphere (the top half of the sphere, flat side at y = 0) and a frustum
// (1 high, base of diameter 1 at y = 0, top of diameter 0.5).

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

enum class MeshKind {
    Box,
    Sphere,
    Cylinder,
    Capsule,
    Cone,
    Plane,
    RoundedBox,
    Torus,
    Wedge,
    Hemisphere,
    Frustum
};

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
};

// `flat`: one normal per face (faceted look); otherwise normals follow the surface.
MeshData BuildMesh(MeshKind kind, bool flat);

// The box around a mesh kind's vertices, in its own space.
struct MeshBox {
    glm::vec3 min{0.0f}, max{0.0f};
};
const MeshBox& MeshBounds(MeshKind kind);

std::string_view MeshKindName(MeshKind kind);
std::optional<MeshKind> ParseMeshKind(std::string_view name);
inline constexpr MeshKind kAllMeshKinds[] = {
    MeshKind::Box,   MeshKind::Sphere,     MeshKind::Cylinder,   MeshKind::Capsule,
    MeshKind::Cone,  MeshKind::Plane,      MeshKind::RoundedBox, MeshKind::Torus,
    MeshKind::Wedge, MeshKind::Hemisphere, MeshKind::Frustum};

}  // namespace eng
