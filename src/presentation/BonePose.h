#pragma once
// The local pose of every node under a root (the root excluded, inactive
// nodes included), recorded once and put back on demand: what physics or a
// stray clip moved comes home.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

class BonePose {
  public:
    struct Bone {
        eng::Handle<eng::Node> node;
        glm::vec3 localPosition{0.0f};
        glm::vec3 localEulerAngles{0.0f};
    };

    void Record(const eng::Node& root);
    void Restore() const;
    void Remap(const eng::Component::CloneMap& map);
    const std::vector<Bone>& bones() const { return bones_; }

  private:
    std::vector<Bone> bones_;
};
