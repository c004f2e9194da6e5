#pragma once
// Scenes hold root nodes. The SceneManager keeps the active scene plus a
// persistent scene for nodes that survive scene loads; the persistent scene
// updates first, so the start-up object stays the first root of the frame.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Node* CreateRoot(std::string name);
    Node* AddRoot(std::unique_ptr<Node> node);
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    // Destroys every root now (callbacks included).
    void Clear();

    // presenting false: components that only change what is drawn sit out.
    void RunUpdate(bool presenting = true);
    void RunLateUpdate(bool presenting = true);
    void Broadcast(const std::function<void(Component&)>& fn);

  private:
    friend class Node;
    friend class SceneManager;
    friend void DestroyNow(Node*);
    static void Walk(Node& n, bool late, bool presenting);
    static void WalkFrom(Node& n, size_t first, bool late, bool presenting);
    std::unique_ptr<Node> TakeRoot(Node* node);
    void InsertRoot(std::unique_ptr<Node> node, int index);

    // The walk flattened: the components it would call, in its order, and
    // the nodes it would enter with their places, so that a walk whose tree
    // changes under it can carry on exactly where the tree walk would be.
    // Anything that could change the walk moves walkVersion_.
    struct WalkNode {
        Node* node;
        int parent;  // index in walkNodes_, -1 for a root
        int index;   // among the parent's children (or the roots)
    };
    struct WalkCall {
        Component* component;
        int node;   // index in walkNodes_
        int index;  // among the node's components
    };
    void Touch() { ++walkVersion_; }
    void RunFlat(bool late, bool presenting);
    void Collect(Node& n, int parent, int index, bool presenting);
    void Resume(const WalkCall& call, bool late, bool presenting);
    static void Call(Component& c, bool late);

    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::uint64_t walkVersion_ = 1;
    std::uint64_t builtVersion_ = 0;
    bool builtPresenting_ = false;
    std::vector<WalkNode> walkNodes_;
    std::vector<WalkCall> updateCalls_;
    std::vector<WalkCall> lateCalls_;
};

// Progress of a scene load across frames; progress() reaches 1 when done.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

  private:
    friend class SceneManager;
    std::string scene_;
    int framesLeft_ = 0;
    int totalFrames_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    // A loadable scene is a builder that fills a fresh Scene.
    void RegisterScene(const std::string& name, Builder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }

    Scene& active() { return *active_; }
    Scene& persistent() { return *persistent_; }
    // Replaces the active scene now. False (and nothing changes) when unknown.
    bool LoadScene(const std::string& name);
    // Loads over a few frames; the replacement happens when progress reaches 1.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    void StepAsyncLoads();
    bool LoadsPending() const { return !pending_.empty(); }

    // Moves a root node into the persistent scene.
    void DontDestroyOnLoad(Node* node);

    // Off when no frame will be shown (a headless run): the walk then skips
    // components whose PresentationOnly() is true. On by default.
    void SetPresenting(bool presenting) { presenting_ = presenting; }
    bool presenting() const { return presenting_; }

    // Frame phases over all scenes (persistent first).
    void RunUpdate();
    void RunLateUpdate();
    void Broadcast(const std::function<void(Component&)>& fn);

    template <class T>
    T* FindFirstObjectOfType() const {
        for (Scene* s : {persistent_.get(), active_.get()})
            for (auto& r : s->roots())
                if (r->IsAlive() && r->activeInHierarchy())
                    if (T* t = r->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    Node* FindRoot(std::string_view name) const;

  private:
    std::map<std::string, Builder> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    bool presenting_ = true;
};

}  // namespace eng
