#pragma once
// Base of every behaviour attached to a Node.
//
// Lifecycle (driven by Node activation and the frame loop):
//   Awake      once, when the component first sits on a node that is active
//              in a loaded scene (at AddComponent or at first activation);
//   OnEnable   each time it becomes active and enabled;
//   Start      once, before its first Update;
//   Update / LateUpdate   every frame while active and enabled;
//   OnDisable  when it stops being active and enabled;
//   OnDestroy  when it is destroyed (after Awake only).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace eng {

class Node;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // Simple class name; stored in assets and used as the component singleton's node name.
    virtual std::string_view TypeName() const = 0;
    // Copy of the stored state, unattached (Instantiate).
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Which of Start, Update and LateUpdate the class has of its own; the
    // frame walk calls only those and skips subtrees without any.
    // ENG_COMPONENT answers it from the class itself.
    enum FrameHook : unsigned { kStartHook = 1, kUpdateHook = 2, kLateHook = 4 };
    virtual unsigned FrameHooks() const { return kStartHook | kUpdateHook | kLateHook; }
    bool NeedsFrameCalls() const { return Traits() & kAnyHook; }
    // True when its Update and LateUpdate change only what is drawn: the
    // frame walk skips them while the engine shows no frames (SceneManager::
    // SetPresenting). Nothing the game decides may read what they would set.
    virtual bool PresentationOnly() const { return false; }

    Node* node() const { return node_; }
    Node& gameObject() const { return *node_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }

    // Routines owned by this component (stopped when it is destroyed or deactivated).
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // Application-wide notifications, delivered to active components.
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationQuit() {}
    // The node this component sits on got a new parent (not called for its descendants).
    virtual void OnTransformParentChanged() {}

    // After Instantiate: `map` takes every original node and component of the
    // copied tree to its copy, so handles into the tree can follow it.
    using CloneMap = std::unordered_map<const Object*, Object*>;
    virtual void OnCloned(const CloneMap& /*map*/) {}
    template <class T>
    static void Remap(Handle<T>& h, const CloneMap& map) {
        auto it = map.find(h.Address());
        if (it != map.end()) h = Handle<T>(static_cast<T*>(it->second));
    }

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Node;
    friend class Scene;
    friend class SceneManager;
    friend void DestroyNow(Component*);
    friend void DestroyNow(Node*);
    friend void Destroy(Component*);
    friend void Destroy(Node*);

    // FrameHooks and PresentationOnly, asked once: the walk reads them often.
    static constexpr unsigned kAnyHook = kStartHook | kUpdateHook | kLateHook;
    static constexpr std::uint8_t kPresentationTrait = 8, kTraitsKnown = 16;
    unsigned Traits() const {
        if (!(traits_ & kTraitsKnown))
            traits_ = static_cast<std::uint8_t>((FrameHooks() & kAnyHook) |
                                                (PresentationOnly() ? kPresentationTrait : 0) |
                                                kTraitsKnown);
        return traits_;
    }
    void RefreshActivation();  // run Awake/OnEnable/OnDisable to match the node's state
    void CountFrameCalls(int delta);
    void RunStartIfNeeded();
    void RunUpdate() { Update(); }
    void RunLateUpdate() { LateUpdate(); }
    void RunDestroy();

    // The flags first: they fill the tail of Object.
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyCalled_ = false;
    mutable std::uint8_t traits_ = 0;
    Node* node_ = nullptr;
};

// Put first in a component class body: gives the class its stored name and a
// copy constructor based Clone. Access is left public.
#define ENG_COMPONENT(Class)                                                                    \
  public:                                                                                       \
    static constexpr std::string_view StaticTypeName() {                                        \
        return #Class;                                                                          \
    }                                                                                           \
    std::string_view TypeName() const override {                                                \
        return #Class;                                                                          \
    }                                                                                           \
    std::unique_ptr<::eng::Component> Clone() const override {                                  \
        return std::make_unique<Class>(*this);                                                  \
    }                                                                                           \
    unsigned FrameHooks() const override {                                                      \
        using Hook = void (::eng::Component::*)();                                              \
        return (std::is_same_v<decltype(&Class::Start), Hook> ? 0u : unsigned(kStartHook)) |    \
               (std::is_same_v<decltype(&Class::Update), Hook> ? 0u : unsigned(kUpdateHook)) |  \
               (std::is_same_v<decltype(&Class::LateUpdate), Hook> ? 0u : unsigned(kLateHook)); \
    }

}  // namespace eng
