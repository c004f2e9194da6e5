#pragma once
// Listener list of a widget event (button click, trigger entry, value change).
// A listener bound to a member function equals another bound to the same
// method on the same object, so it can be removed the way it was added;
// a listener on a destroyed component or node is skipped.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

template <class... Args>
class UiEvent {
  public:
    struct Listener {
        const void* obj = nullptr;
        const void* method = nullptr;         // tag address of the bound member, or a unique key
        std::shared_ptr<std::uint8_t> alive;  // liveness of obj when it is an eng::Object
        std::function<void(Args...)> fn;
        bool Same(const Listener& o) const { return obj == o.obj && method == o.method; }
    };

    template <auto Method, class T>
    static Listener Bind(T* obj) {
        Listener l;
        l.obj = obj;
        l.method = &Tag<Method, T>::id;
        if constexpr (std::is_base_of_v<Object, T>) l.alive = obj->StateFlag();
        l.fn = [obj](Args... a) { (obj->*Method)(std::forward<Args>(a)...); };
        return l;
    }

    template <auto Method, class T>
    void AddListener(T* obj) {
        AddListener(Bind<Method>(obj));
    }
    template <auto Method, class T>
    void RemoveListener(T* obj) {
        RemoveListener(Bind<Method>(obj));
    }
    void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
    // A free function or lambda; `key` identifies it for removal (default: a fresh key).
    const void* AddListener(std::function<void(Args...)> fn, const void* key = nullptr) {
        Listener l;
        l.obj = nullptr;
        l.method = key ? key : NextKey();
        l.fn = std::move(fn);
        listeners_.push_back(l);
        return l.method;
    }
    void RemoveListener(const Listener& l) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [&](const Listener& x) { return x.Same(l); });
        if (it != listeners_.end()) listeners_.erase(it);
    }
    void RemoveListener(const void* key) {
        Listener l;
        l.method = key;
        RemoveListener(l);
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t GetPersistentEventCount() const { return listeners_.size(); }
    size_t count() const { return listeners_.size(); }
    bool Contains(const Listener& l) const {
        return std::any_of(listeners_.begin(), listeners_.end(),
                           [&](const Listener& x) { return x.Same(l); });
    }

    // Over a snapshot: a listener may add or remove listeners.
    void Invoke(Args... a) const {
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            if (l.alive && *l.alive != Object::kAlive) continue;
            l.fn(a...);
        }
    }

  private:
    template <auto Method, class T>
    struct Tag {
        static inline const char id = 0;
    };
    static const void* NextKey() {
        static std::uintptr_t next = 1;
        return reinterpret_cast<const void*>(next++ * 2 + 1);
    }
    std::vector<Listener> listeners_;
};

}  // namespace eng
