#include "engine/render/MeshBatch.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace eng {

MeshBatch::~MeshBatch() {
    for (auto& [key, s] : slots_) Release(s.region);
}

size_t MeshBatch::KeyHash::operator()(const Key& k) const {
    std::uint32_t words[9];
    std::memcpy(words, &k.cell, 12);
    words[3] = std::uint32_t(k.layer);
    std::memcpy(words + 4, &k.color, 16);
    words[8] = k.unlit ? 1u : 0u;
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the words
    for (std::uint32_t w : words) h = (h ^ w) * 1099511628211ull;
    return size_t(h);
}

MeshBatch::Key MeshBatch::KeyOf(const MeshRenderer& m) {
    return Key{glm::ivec3(glm::floor(m.drawCache.center / kRegionSize)), m.node()->layer(), m.color,
               m.unlit};
}

std::uint16_t MeshBatch::LookOf(const MeshRenderer& m) {
    std::uint32_t words[6];
    std::memcpy(words, &m.color, 16);
    words[4] = std::uint32_t(m.mesh);
    words[5] = (m.unlit ? 1u : 0u) | (m.flatShading ? 2u : 0u);
    std::uint32_t h = 2166136261u;
    for (std::uint32_t w : words) h = (h ^ w) * 16777619u;
    return std::uint16_t(h ^ (h >> 16));
}

MeshBatch::Member MeshBatch::MemberOf(const MeshRenderer& m) {
    return Member{&m, m.drawCache.stamp, m.color, m.mesh, m.flatShading, m.unlit};
}

void MeshBatch::Begin(long frame) {
    frame_ = std::uint16_t(frame);
    last_ = nullptr;
}

bool MeshBatch::Take(const MeshRenderer& m) {
    MeshRenderer::DrawCache& c = m.drawCache;
    if (const std::uint16_t look = LookOf(m); look != c.look) {
        // A new colour or shape (a flash, a highlight): on its own until it
        // has kept it a while, so no region is built again every frame of it.
        c.look = look;
        c.since = frame_;
        return false;
    }
    if (std::uint16_t(frame_ - c.since) < kSettleFrames) return false;
    const Key key = KeyOf(m);
    Slot* s = last_;
    if (!s || !(key == lastKey_)) {
        auto [it, added] = slots_.try_emplace(key);
        s = &it->second;
        if (added) {
            s->region.layer = key.layer;
            s->region.cell = key.cell;
            s->region.color = key.color;
            s->region.unlit = key.unlit;
        }
        last_ = s;
        lastKey_ = key;
    }
    if (!s->dirty) {
        const Member now = MemberOf(m);
        if (s->cursor < s->members.size()) {
            const Member& was = s->members[s->cursor];
            const bool same = was.stamp == now.stamp && was.color == now.color &&
                              was.kind == now.kind && was.flat == now.flat &&
                              was.unlit == now.unlit;
            if (was.mesh == &m && !same) {
                // A change the look's hash missed.
                c.since = frame_;
                s->dirty = true;
                return false;
            }
            if (was.mesh == &m)
                ++s->cursor;
            else
                s->dirty = true;
        } else {
            s->dirty = true;
        }
    }
    s->next.push_back(&m);
    return true;
}

void MeshBatch::End() {
    live_.clear();
    for (auto it = slots_.begin(); it != slots_.end();) {
        Slot& s = it->second;
        if (s.dirty || s.cursor != s.members.size()) Rebuild(s);
        s.next.clear();
        s.cursor = 0;
        s.dirty = false;
        if (s.members.empty()) {
            Release(s.region);
            it = slots_.erase(it);
            continue;
        }
        live_.push_back(&s.region);
        ++it;
    }
    last_ = nullptr;
}

const MeshData& MeshBatch::DataFor(MeshKind kind, bool flat) {
    const int key = int(kind) * 2 + (flat ? 1 : 0);
    auto it = data_.find(key);
    if (it == data_.end()) it = data_.emplace(key, BuildMesh(kind, flat)).first;
    return it->second;
}

void MeshBatch::Rebuild(Slot& s) {
    s.members.clear();
    vertices_.clear();
    indices_.clear();
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshRenderer* m : s.next) {
        s.members.push_back(MemberOf(*m));
        const MeshData& d = DataFor(m->mesh, m->flatShading);
        const glm::mat4& world = m->node()->worldMatrix();
        const MeshRenderer::DrawCache& c = m->drawCache;
        const auto base = std::uint32_t(vertices_.size());
        // The normal as the mesh program would turn it, not normalised: the
        // shading normalises after interpolating, as for a mesh on its own.
        for (const MeshVertex& v : d.vertices)
            vertices_.push_back(
                {glm::vec3(world * glm::vec4(v.position, 1.0f)), c.normal * v.normal});
        for (std::uint32_t i : d.indices) indices_.push_back(base + i);
        lo = glm::min(lo, c.center - c.extent);
        hi = glm::max(hi, c.center + c.extent);
    }
    ++rebuilds_;
    Region& r = s.region;
    r.meshes = int(s.members.size());
    if (s.members.empty()) return;
    r.center = (lo + hi) * 0.5f;
    r.extent = (hi - lo) * 0.5f;
    if (!r.vao) {
        glGenVertexArrays(1, &r.vao);
        glGenBuffers(1, &r.vbo);
        glGenBuffers(1, &r.ibo);
        glBindVertexArray(r.vao);
        glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.ibo);
        const auto stride = GLsizei(sizeof(MeshVertex));
        const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
    } else {
        glBindVertexArray(r.vao);
        glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(MeshVertex)),
                 vertices_.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    r.count = GLsizei(indices_.size());
}

void MeshBatch::Release(Region& r) {
    if (!r.vao) return;
    glDeleteVertexArrays(1, &r.vao);
    glDeleteBuffers(1, &r.vbo);
    glDeleteBuffers(1, &r.ibo);
    r.vao = r.vbo = r.ibo = 0;
    r.count = 0;
}

}  // namespace eng
