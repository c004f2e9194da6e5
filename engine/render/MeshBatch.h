#pragma once
// Solid meshes that have stayed where they are for a while are merged, per
// region of the world, layer and look (colour, lit or not), into one vertex
// buffer in world space drawn through the mesh program as it is, so
// a gym's furniture, walls and floors go out in a few draw calls instead of
// one each (on a CPU rasteriser every draw pays for its state and uniforms).
// A region is built again as soon as one of its meshes moves, changes, goes
// or comes; the mesh that moved is drawn on its own until it is still again.
// Regions are culled as a whole, so the other gyms still cost nothing.

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/render/GL.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer;

class MeshBatch {
  public:
    // Frames a mesh must stay unchanged before it joins a region.
    static constexpr std::uint32_t kSettleFrames = 30;
    // Edge of a region, in world units.
    static constexpr float kRegionSize = 16.0f;

    struct Region {
        int layer = 0;
        glm::ivec3 cell{0};
        glm::vec4 color{1.0f};
        bool unlit = false;
        glm::vec3 center{0.0f}, extent{0.0f};  // the world box around its meshes
        int meshes = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };

    MeshBatch() = default;
    ~MeshBatch();
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;
    // Once a frame, over the solid meshes in walk order (their draw caches
    // up to date): true when the mesh is drawn with its region, false when it
    // is to be drawn on its own.
    void Begin(long frame);
    bool Take(const MeshRenderer& m);
    void End();

    const std::vector<Region*>& regions() const { return live_; }
    long rebuilds() const { return rebuilds_; }
    // A hash of how a mesh looks, for telling a change of look cheaply.
    static std::uint16_t LookOf(const MeshRenderer& m);

  private:
    struct Member {
        const MeshRenderer* mesh = nullptr;
        std::uint64_t stamp = 0;
        glm::vec4 color{0.0f};
        MeshKind kind = MeshKind::Box;
        bool flat = false, unlit = false;
    };
    struct Slot {
        Region region;
        std::vector<Member> members;            // as built
        std::vector<const MeshRenderer*> next;  // met this frame
        size_t cursor = 0;
        bool dirty = false;
    };
    struct Key {
        glm::ivec3 cell;
        int layer;
        glm::vec4 color;
        bool unlit;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    static Key KeyOf(const MeshRenderer& m);
    static Member MemberOf(const MeshRenderer& m);
    const MeshData& DataFor(MeshKind kind, bool flat);
    void Rebuild(Slot& s);
    void Release(Region& r);

    std::unordered_map<Key, Slot, KeyHash> slots_;
    std::vector<Region*> live_;
    std::unordered_map<int, MeshData> data_;  // by kind and shading
    std::vector<MeshVertex> vertices_;        // a rebuild's scratch
    std::vector<std::uint32_t> indices_;
    Slot* last_ = nullptr;  // neighbours in the walk share a region mostly
    Key lastKey_{};
    std::uint16_t frame_ = 0;
    long rebuilds_ = 0;
};

}  // namespace eng
