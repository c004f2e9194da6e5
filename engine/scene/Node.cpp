#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/scene/Scene.h"

namespace eng {

namespace {
// Every copy of a prefab repeats its names; they are kept once, for good
// (the set outlives every node, statics included).
const std::string* Intern(std::string name) {
    static auto* names = new std::unordered_set<std::string>();
    return &*names->insert(std::move(name)).first;
}
}  // namespace

Node::Node(std::string name) : name_(Intern(std::move(name))) {}

void Node::SetName(std::string name) {
    name_ = Intern(std::move(name));
}

Node::~Node() {
    // Children and components go with us; mark them freed before the members die.
    children_.clear();
    components_.clear();
}

// ---------------------------------------------------------------- activation

bool Node::ParentActive() const {
    // A node without a parent is active only through its scene_, so a detached tree stays inactive
    // whatever its activeSelf_ values say.
    if (parent_) return parent_->activeInHierarchy_;
    return scene_ != nullptr;
}

void Node::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActivation();
}

// activeInHierarchy_ is a cached result, and the early return ends the walk where nothing changed:
// switching off a parent whose child already has activeSelf_ false leaves that child's subtree
// untouched. The new value is stored before components and children are told, since children read
// it through ParentActive.
void Node::RefreshActivation() {
    const bool now = IsAlive() && activeSelf_ && ParentActive();
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshActivation();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivation();
}

// ----------------------------------------------------------------- hierarchy

void Node::BumpFrameCount(Node* n, int delta, int logicDelta) {
    Node* top = n;
    for (; n; n = n->parent_) {
        n->frameCount_ += delta;
        n->logicCount_ += logicDelta;
        top = n;
    }
    if (top && top->scene_) top->scene_->Touch();
}

void Node::TouchWalk(Node* n) {
    while (n && n->parent_) n = n->parent_;
    if (n && n->scene_) n->scene_->Touch();
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->scene_;
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index].get();
}

Node* Node::AddChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)), false);
}

Node* Node::AddChild(std::unique_ptr<Node> child, bool worldPositionStays) {
    Node* raw = child.get();
    // A detached child has no parent, so its local position and rotation are also its world ones
    // and can go to SetPosition and SetRotation below. Its local scale stays as it is.
    glm::vec3 wp = raw->localPosition_;
    glm::quat wr = raw->localRotation_;
    raw->parent_ = this;
    raw->scene_ = nullptr;
    children_.push_back(std::move(child));
    BumpFrameCount(this, raw->frameCount_, raw->logicCount_);
    if (worldPositionStays) {
        raw->SetPosition(wp);
        raw->SetRotation(wr);
    }
    raw->RefreshActivation();
    for (size_t i = 0; i < raw->components_.size(); ++i)
        raw->components_[i]->OnTransformParentChanged();
    return raw;
}

std::unique_ptr<Node> Node::Detach() {
    std::unique_ptr<Node> self;
    if (parent_) {
        BumpFrameCount(parent_, -frameCount_, -logicCount_);
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
        if (it != sib.end()) {
            self = std::move(*it);
            sib.erase(it);
        }
        parent_ = nullptr;
    } else if (scene_) {
        self = scene_->TakeRoot(this);
        scene_ = nullptr;
    }
    RefreshActivation();
    return self;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent_ && (newParent || scene_)) return;
    if (!ENG_CHECK(!(newParent && newParent->IsChildOf(this)),
                   "a node cannot move under itself or its own descendant; move the descendant "
                   "out first"))
        return;
    // Read before the links change: the scene is found through the root, and the world values
    // through the parent chain.
    Scene* oldScene = scene();
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();

    // Move ownership without a detour through the inactive state.
    std::unique_ptr<Node> self;
    if (parent_) {
        BumpFrameCount(parent_, -frameCount_, -logicCount_);
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        sib.erase(it);
    } else if (scene_) {
        self = scene_->TakeRoot(this);
    } else {
        // A detached tree is owned by whoever holds its unique_ptr; it stays detached.
        ENG_CHECK(!newParent,
                  "a detached node has no owner to move it from; adopt it with AddChild");
        return;
    }
    parent_ = nullptr;
    scene_ = nullptr;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        BumpFrameCount(newParent, frameCount_, logicCount_);
    } else if (oldScene) {
        scene_ = oldScene;
        oldScene->InsertRoot(std::move(self), oldScene->rootCount());
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides the old world scale by the new parent's, axis by axis: 2 under a parent of 4
        // gives a local 0.5. A zero parent axis keeps the world value instead.
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        SetLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // The node already has its new place here, so a move between two active parents changes
    // nothing and its components are not switched off and on.
    RefreshActivation();
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnTransformParentChanged();
}

int Node::GetSiblingIndex() const {
    if (parent_) {
        auto& sib = parent_->children_;
        for (size_t i = 0; i < sib.size(); ++i)
            if (sib[i].get() == this) return static_cast<int>(i);
    } else if (scene_) {
        auto& roots = scene_->roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (parent_) {
        auto& sib = parent_->children_;
        int cur = GetSiblingIndex();
        index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
        auto self = std::move(sib[cur]);
        sib.erase(sib.begin() + cur);
        sib.insert(sib.begin() + index, std::move(self));
        TouchWalk(this);
    } else if (scene_) {
        Scene* s = scene_;
        int count = s->rootCount();
        auto self = s->TakeRoot(this);
        s->InsertRoot(std::move(self), std::clamp(index, 0, count - 1));
        scene_ = s;
    }
}

void Node::SetAsLastSibling() {
    int count = parent_ ? parent_->childCount() : scene_ ? scene_->rootCount() : 1;
    SetSiblingIndex(count - 1);
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->IsAlive() && *c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindByRecursion(std::string_view name) const {
    for (auto& c : children_)
        if (c->IsAlive() && *c->name_ == name) return c.get();
    for (auto& c : children_)
        if (Node* n = c->FindByRecursion(name)) return n;
    return nullptr;
}

std::string Node::Path() const {
    if (!parent_) return *name_;
    return parent_->Path() + "/" + *name_;
}

// A false from visit skips that node's descendants but not its siblings, so a search must keep
// returning false after its hit. The inactive filter tests children only; visit itself must test
// the start node.
void Node::VisitSelfAndDescendants(const std::function<bool(const Node&)>& visit,
                                   bool includeInactive) const {
    if (!IsAlive()) return;
    if (!visit(*this)) return;
    for (auto& c : children_) {
        if (!includeInactive && !c->activeSelf_) continue;
        c->VisitSelfAndDescendants(visit, includeInactive);
    }
}

// ----------------------------------------------------------------- transform

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // z first, then x, then y
}

// Inverse of EulerToQuat, with each angle wrapped into 0 up to 360, so -30 comes back as 330.
glm::vec3 QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; for R = Ry Rx Rz, row 1 col 2 is -sin(x).
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 degrees, y and z turn about the same axis, so only their difference or sum
        // is known. z is set to 0 and y takes it all: x 90, y 30, z 10 comes back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        if (deg >= 359.9995f) deg = 0.0f;
        return deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Node::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    TouchTransform();
}
void Node::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    TouchTransform();
}
glm::vec3 Node::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}
void Node::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    TouchTransform();
}

glm::mat4 Node::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

namespace {
// One counter serves all nodes, so two different world matrices do not share a stamp.
std::uint64_t g_worldStamps = 0;
}  // namespace

const glm::mat4& Node::worldMatrix() const {
    const glm::mat4* above = parent_ ? &parent_->worldMatrix() : nullptr;
    const std::uint64_t aboveStamp = parent_ ? parent_->world_->stamp : 0;
    if (!world_) world_ = std::make_unique<WorldCache>();
    WorldCache& w = *world_;
    if (w.stamp != 0 && w.localVersion == transformVersion_ && w.parentStamp == aboveStamp)
        return w.matrix;
    w.matrix = above ? *above * localMatrix() : localMatrix();
    w.localVersion = transformVersion_;
    w.parentStamp = aboveStamp;
    w.stamp = ++g_worldStamps;
    return w.matrix;
}

glm::vec3 Node::position() const {
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f))
                   : localPosition_;
}

void Node::SetPosition(const glm::vec3& world) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.0f))
                             : world);
}

glm::quat Node::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Node::SetRotation(const glm::quat& world) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Node::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Node::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Node::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Builds a square basis: right is worldUp cross forward, then up is recomputed from those two. The
// matrix columns are where x, y and z end up, matching right(), up() and forward().
void Node::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 fwd = target - position();
    if (glm::length(fwd) < 1e-6f) return;
    fwd = glm::normalize(fwd);
    glm::vec3 right = glm::cross(worldUp, fwd);
    // Looking along worldUp makes the cross product vanish. With the default worldUp and a forward
    // of (0, 1, 0), up becomes (0, 0, -1).
    if (glm::length(right) < 1e-6f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(fwd, right);
    SetRotation(glm::quat_cast(glm::mat3(right, up, fwd)));
}

// ---------------------------------------------------------------- components

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    raw->RefreshActivation();
    return raw->IsAlive() ? raw : nullptr;
}

void Node::RemoveDeadComponents() {
    TouchWalk(this);
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](auto& c) { return c->destroyCalled_; }),
                      components_.end());
}

namespace {
void CloneInto(const Node& src, Node& dst, std::unordered_map<const Object*, Object*>& map,
               std::vector<Component*>& made);
}

std::unique_ptr<Node> Node::Clone() const {
    std::unordered_map<const Object*, Object*> map;
    std::vector<Component*> made;
    auto copy = std::make_unique<Node>(*name_);
    CloneInto(*this, *copy, map, made);
    for (Component* c : made) c->OnCloned(map);
    return copy;
}

namespace {
void CloneInto(const Node& src, Node& dst, std::unordered_map<const Object*, Object*>& map,
               std::vector<Component*>& made) {
    map[&src] = &dst;
    dst.SetActive(src.activeSelf());
    dst.SetLayer(src.layer());
    dst.SetLocalPosition(src.localPosition());
    dst.SetLocalRotation(src.localRotation());
    dst.SetLocalScale(src.localScale());
    for (auto& c : src.components()) {
        if (!c->IsAlive()) continue;
        Component* copy = dst.AddComponent(c->Clone());
        map[c.get()] = copy;
        made.push_back(copy);
    }
    for (auto& child : src.children()) {
        if (!child->IsAlive()) continue;
        Node* d = dst.AddChild(child->name());
        CloneInto(*child, *d, map, made);
    }
}
}  // namespace

// --------------------------------------------------------------- destruction

namespace {
// One queued Destroy call, with either node or component set. state is shared with the object, so
// it can be read after the object is freed.
struct Pending {
    Node* node = nullptr;
    Component* component = nullptr;
    std::shared_ptr<std::uint8_t> state;
};
std::vector<Pending>& Queue() {
    static std::vector<Pending> q;
    return q;
}
// Destroyed by a call of its own this frame (not just going down with its parent).
bool Queued(const Object* o) {
    return std::any_of(Queue().begin(), Queue().end(),
                       [o](const Pending& p) { return p.node == o || p.component == o; });
}
constexpr const char* kDestroyedTwice =
    "destroyed twice; destroy it once and drop the pointer (a Handle reads null from then on)";
}  // namespace

void Node::MarkSubtreeDead() {
    MarkDestroying();
    for (auto& c : components_) c->MarkDestroying();
    for (auto& ch : children_) ch->MarkSubtreeDead();
}

void Node::RunDestroyCallbacks() {
    activeInHierarchy_ = false;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunDestroy();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroyCallbacks();
}

void Destroy(Node* node) {
    if (!node) return;
    if (!node->IsAlive()) {
        ENG_CHECK(!Queued(node), kDestroyedTwice);
        return;
    }
    node->MarkSubtreeDead();
    Node::TouchWalk(node);
    Queue().push_back({node, nullptr, node->StateFlag()});
}

void Destroy(Component* component) {
    if (!component) return;
    if (!component->IsAlive()) {
        ENG_CHECK(!Queued(component), kDestroyedTwice);
        return;
    }
    component->MarkDestroying();
    Node::TouchWalk(component->node_);
    Queue().push_back({nullptr, component, component->StateFlag()});
}

void DestroyNow(Node* node) {
    if (!node || node->state() == Object::kFreed) return;
    node->MarkSubtreeDead();
    Node::TouchWalk(node);
    node->RunDestroyCallbacks();
    // A detached tree belongs to whoever holds its unique_ptr; only callbacks run.
    std::unique_ptr<Node> owned;
    if (node->parent_) {
        Node::BumpFrameCount(node->parent_, -node->frameCount_, -node->logicCount_);
        auto& sib = node->parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == node; });
        if (it != sib.end()) {
            owned = std::move(*it);
            sib.erase(it);
        }
    } else if (node->scene_) {
        owned = node->scene_->TakeRoot(node);
    }
}

void DestroyNow(Component* component) {
    if (!component || component->state() == Object::kFreed) return;
    component->MarkDestroying();
    Node::TouchWalk(component->node_);
    component->RunDestroy();
    if (Node* n = component->node_) n->RemoveDeadComponents();
}

void FlushDestroyed() {
    auto& q = Queue();
    // Callbacks may destroy more; keep going until the queue is drained.
    while (!q.empty()) {
        // The queue is swapped out because callbacks can push to it, which would invalidate the
        // iterators of the loop below.
        std::vector<Pending> batch;
        batch.swap(q);
        for (auto& p : batch) {
            // Reached when a queued object was freed with its parent, for instance by
            // Destroy(child) followed by DestroyNow(parent) before the flush.
            if (*p.state == Object::kFreed) continue;
            if (p.node)
                DestroyNow(p.node);
            else
                DestroyNow(p.component);
        }
    }
}

}  // namespace eng
