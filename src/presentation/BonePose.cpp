/*
 * Walks the tree depth first, storing each parent before its children, and later writes the stored
 * local poses back.
 */
#include "presentation/BonePose.h"

namespace {

void Collect(const eng::Node& n, std::vector<BonePose::Bone>& out) {
    for (const auto& c : n.children()) {
        out.push_back({eng::Handle<eng::Node>(c.get()), c->localPosition(), c->localEulerAngles()});
        Collect(*c, out);
    }
}

}  // namespace

void BonePose::Record(const eng::Node& root) {
    bones_.clear();
    Collect(root, bones_);
}

void BonePose::Restore() const {
    // A node destroyed since Record yields null and is skipped.
    for (const Bone& b : bones_)
        if (eng::Node* n = b.node.Get()) {
            n->SetLocalPosition(b.localPosition);
            n->SetLocalEulerAngles(b.localEulerAngles);
        }
}

// Only the handles are translated; the recorded pose values stay.
void BonePose::Remap(const eng::Component::CloneMap& map) {
    for (Bone& b : bones_) eng::Component::Remap(b.node, map);
}
