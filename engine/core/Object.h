#pragma once
// Liveness and checked handles. Anything that can be destroyed while others
// still refer to it (nodes, components) carries a shared state flag; a Handle
// reads null as soon as its target is destroyed, even before the deferred
// destruction actually frees it.

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/log/Check.h"

namespace eng {

class Object {
  public:
    enum State : std::uint8_t { kAlive = 0, kDestroying = 1, kFreed = 2 };

    Object() = default;
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {
        if (flag_) *flag_ = kFreed;
    }

    bool IsAlive() const { return state_ == kAlive; }
    State state() const { return static_cast<State>(state_); }
    // The state as handles see it, alive after the object: made the first
    // time anyone asks, since most nodes and components never get a handle.
    const std::shared_ptr<std::uint8_t>& StateFlag() const {
        if (!flag_) flag_ = std::make_shared<std::uint8_t>(state_);
        return flag_;
    }

  protected:
    void MarkDestroying() {
        if (state_ != kAlive) return;
        state_ = kDestroying;
        if (flag_) *flag_ = kDestroying;
    }

  private:
    mutable std::shared_ptr<std::uint8_t> flag_;
    std::uint8_t state_ = kAlive;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            ptr_ = target;
            state_ = target->StateFlag();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return (state_ && *state_ == Object::kAlive) ? ptr_ : nullptr; }
    // Going through an empty handle is a misuse: Get() and a test are the way to ask.
    T* operator->() const {
        T* p = Get();
        ENG_CHECK(p, "the handle's target is destroyed or was never set; test it (if (h)) first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // The raw address this handle was made from, alive or not (identity only).
    const T* Address() const { return ptr_; }
    void Reset() {
        ptr_ = nullptr;
        state_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<std::uint8_t> state_;
};

}  // namespace eng
