#pragma once
// Scene object: a named node in a tree with a transform and components.
// A node owns its children and components. Lifecycle callbacks only run for
// nodes that belong to a loaded scene, so templates (prefab originals, pool
// caches) never Awake.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

class Scene;

class Node : public Object {
  public:
    explicit Node(std::string name = "GameObject");
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return *name_; }
    void SetName(std::string name);
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // ---- activation
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // ---- hierarchy
    Node* parent() const { return parent_; }
    Node* root();
    Scene* scene() const;  // the scene of the root, or null for a detached tree
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

    Node* AddChild(std::string name);
    Node* AddChild(std::unique_ptr<Node> child, bool worldPositionStays = false);
    // Moves this node under `newParent` (null: detach into the parent's scene root list).
    void SetParent(Node* newParent, bool worldPositionStays = true);
    // Removes the node from its parent or scene and hands ownership to the caller.
    std::unique_ptr<Node> Detach();

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // "a/b/c" relative to this node; null when any step is missing.
    Node* Find(std::string_view path) const;
    // Depth-first search below this node (not the node itself), first match.
    Node* FindByRecursion(std::string_view name) const;
    bool IsChildOf(const Node* ancestor) const;
    std::string Path() const;  // from the root, "Root/BG/btnClose"

    // ---- transform (left-handed, y up; Euler degrees applied z, x, y)
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const { return worldMatrix(); }
    // Kept until this node or one above it moves or changes parent.
    const glm::mat4& worldMatrix() const;
    // Changes whenever worldMatrix() does (never 0 once read): caches of
    // anything placed in the world key on it.
    std::uint64_t worldStamp() const { return world_ ? world_->stamp : 0; }
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    // Rotates so that forward points at `target` with the given up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Bumped whenever this node's local transform changes (caches key on it).
    unsigned transformVersion() const { return transformVersion_; }

    // ---- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    // Adds T unless one is already there.
    template <class T>
    T* GetOrAddComponent() {
        if (T* c = GetComponent<T>()) return c;
        return AddComponent<T>();
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSelfAndDescendants(
            [&](const Node& n) {
                if (found || (!includeInactive && !n.activeSelf_)) return false;
                found = n.GetComponent<T>();
                return found == nullptr;
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSelfAndDescendants(
            [&](const Node& n) {
                if (!includeInactive && !n.activeSelf_) return false;
                for (T* t : n.GetComponents<T>()) out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deep copy of this subtree with every component's stored state; the copy is detached.
    std::unique_ptr<Node> Clone() const;

  private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend void Destroy(Node*);
    friend void DestroyNow(Node*);
    friend void Destroy(Component*);
    friend void DestroyNow(Component*);

    void VisitSelfAndDescendants(const std::function<bool(const Node&)>& visit,
                                 bool includeInactive) const;
    bool ParentActive() const;
    void RefreshActivation();    // recompute activeInHierarchy for the subtree
    void MarkSubtreeDead();      // handles read null at once
    void RunDestroyCallbacks();  // OnDisable/OnDestroy for the subtree
    void RemoveDeadComponents();
    void TouchTransform() { ++transformVersion_; }
    // Active components with frame calls in this subtree, and those of them
    // not presentation only; the frame walk skips zeros. Both tell the scene
    // its walk may have changed.
    static void BumpFrameCount(Node* n, int delta, int logicDelta);
    static void TouchWalk(Node* n);

    // Small fields first: they fill the tail of Object.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int layer_ = 0;
    const std::string* name_;  // one string for every node of that name
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    unsigned transformVersion_ = 0;
    int frameCount_ = 0;
    int logicCount_ = 0;
    // The world matrix as last read, and what it was made from; made on the
    // first read, since a headless run reads few. The parent's stamp stands
    // for the parent too: stamps are never shared between nodes.
    struct WorldCache {
        glm::mat4 matrix{1.0f};
        std::uint64_t stamp = 0;
        std::uint64_t parentStamp = 0;
        unsigned localVersion = 0;
    };
    mutable std::unique_ptr<WorldCache> world_;
};

// Euler angles (degrees, applied z then x then y) to a quaternion and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

// Deferred destruction: handles read null at once; callbacks and freeing
// happen at the end of the frame (FlushDestroyed).
void Destroy(Node* node);
void Destroy(Component* component);
void DestroyNow(Node* node);
void DestroyNow(Component* component);
void FlushDestroyed();

}  // namespace eng
