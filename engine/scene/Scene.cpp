/*
 * Holds scene roots, drives their components each frame and swaps scenes. A Scene owns its roots
 * and passes updates down through Walk, parents before children. SceneManager keeps two of them:
 * loading clears and replaces the active one while the persistent one lives on, and updates and
 * broadcasts reach the persistent one first. Async loads count down in StepAsyncLoads and end in
 * the same LoadScene as direct ones.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace eng {

Scene::~Scene() {
    Clear();
}

Node* Scene::CreateRoot(std::string name) {
    return AddRoot(std::make_unique<Node>(std::move(name)));
}

Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    InsertRoot(std::move(node), rootCount());
    return raw;
}

void Scene::InsertRoot(std::unique_ptr<Node> node, int index) {
    Node* raw = node.get();
    raw->parent_ = nullptr;
    raw->scene_ = this;
    index = std::clamp(index, 0, rootCount());
    roots_.insert(roots_.begin() + index, std::move(node));
    raw->RefreshActivation();
}

// Returns null if node is not a root here. Activation is left alone, so putting the node back into
// a scene causes no disable; Detach refreshes it itself.
std::unique_ptr<Node> Scene::TakeRoot(Node* node) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == node; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

void Scene::Clear() {
    while (!roots_.empty()) {
        // The last root is looked up afresh each round because destroy callbacks can add roots;
        // popping it when still in place keeps the loop moving.
        Node* last = roots_.back().get();
        DestroyNow(last);
        if (!roots_.empty() && roots_.back().get() == last) roots_.pop_back();
    }
}

void Scene::Walk(Node& n, bool late, bool presenting) {
    // The counts let whole subtrees be skipped: with two active components, both presentation
    // only, frameCount_ is 2 and logicCount_ is 0, so a walk that is not presenting stops here.
    if ((presenting ? n.frameCount_ : n.logicCount_) == 0 || !n.IsAlive() || !n.activeInHierarchy())
        return;
    // Index loops: an Update may add components or children.
    for (size_t k = 0; k < n.components_.size(); ++k) {
        Component* c = n.components_[k].get();
        // enableCalled_ is "active and enabled", kept by the activation code;
        // reading it beats walking up to the node again for every component.
        if (!c->enableCalled_ || !c->IsAlive()) continue;
        if (!presenting && c->PresentationOnly()) continue;
        if (late) {
            // A component added after the update walk passed its node has not started yet and
            // waits for the next update.
            if (c->started_) c->RunLateUpdate();
        } else {
            c->RunStartIfNeeded();
            if (c->enableCalled_ && c->IsAlive()) c->RunUpdate();
        }
    }
    for (size_t k = 0; k < n.children_.size(); ++k) Walk(*n.children_[k], late, presenting);
}

void Scene::RunUpdate(bool presenting) {
    for (size_t i = 0; i < roots_.size(); ++i) Walk(*roots_[i], false, presenting);
}

void Scene::RunLateUpdate(bool presenting) {
    for (size_t i = 0; i < roots_.size(); ++i) Walk(*roots_[i], true, presenting);
}

namespace {
void BroadcastNode(Node& n, const std::function<void(Component&)>& fn) {
    if (!n.IsAlive() || !n.activeInHierarchy()) return;
    for (size_t k = 0; k < n.components().size(); ++k) {
        Component* c = n.components()[k].get();
        if (c->isActiveAndEnabled()) fn(*c);
    }
    for (size_t k = 0; k < n.children().size(); ++k) BroadcastNode(*n.children()[k], fn);
}
}  // namespace

void Scene::Broadcast(const std::function<void(Component&)>& fn) {
    for (size_t i = 0; i < roots_.size(); ++i) BroadcastNode(*roots_[i], fn);
}

// -------------------------------------------------------------- SceneManager

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      active_(std::make_unique<Scene>("Untitled")) {}

SceneManager::~SceneManager() {
    active_->Clear();
    persistent_->Clear();
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    builders_[name] = std::move(builder);
}

// An unknown name leaves the current scene untouched. active_ already holds the new scene when the
// builder runs.
bool SceneManager::LoadScene(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) return false;
    active_->Clear();
    active_ = std::make_unique<Scene>(name);
    it->second(*active_);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    // A short, fixed number of frames stands in for background loading.
    op->totalFrames_ = op->framesLeft_ = 3;
    pending_.push_back(op);
    return op;
}

void SceneManager::StepAsyncLoads() {
    for (size_t i = 0; i < pending_.size();) {
        auto op = pending_[i];
        // With 3 frames, progress reads 0.3, then 0.6; the third step loads the scene and sets
        // 1.0.
        if (--op->framesLeft_ > 0) {
            op->progress_ =
                0.9f * float(op->totalFrames_ - op->framesLeft_) / float(op->totalFrames_);
            ++i;
            continue;
        }
        // Erased before loading, so a builder can queue another load without disturbing this
        // entry. i stays, as the next entry has moved into its slot.
        pending_.erase(pending_.begin() + i);
        LoadScene(op->scene_);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

void SceneManager::DontDestroyOnLoad(Node* node) {
    // Children, detached nodes and roots that are already persistent are left where they are.
    if (!node || node->parent() || node->scene_ == persistent_.get()) return;
    Scene* from = node->scene_;
    if (!from) return;
    auto owned = from->TakeRoot(node);
    // Keep activation: moving between loaded scenes is not a deactivation.
    node->scene_ = persistent_.get();
    persistent_->roots_.push_back(std::move(owned));
}

void SceneManager::RunUpdate() {
    persistent_->RunUpdate(presenting_);
    active_->RunUpdate(presenting_);
}

void SceneManager::RunLateUpdate() {
    persistent_->RunLateUpdate(presenting_);
    active_->RunLateUpdate(presenting_);
}

void SceneManager::Broadcast(const std::function<void(Component&)>& fn) {
    persistent_->Broadcast(fn);
    active_->Broadcast(fn);
}

// A persistent root wins over one of the same name in the active scene.
Node* SceneManager::FindRoot(std::string_view name) const {
    for (Scene* s : {persistent_.get(), active_.get()})
        for (auto& r : s->roots())
            if (r->IsAlive() && r->name() == name) return r.get();
    return nullptr;
}

}  // namespace eng
