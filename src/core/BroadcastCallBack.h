#pragma once
// Listener of the message bus. Two callbacks are equal when they call the
// same method on the same object, which is what registration and removal
// compare, so `Bind<&MainWindow::OnFlyRewardClick>(this)` made twice is one
// listener.

#include <any>
#include <vector>

using ObjArray = std::vector<std::any>;

class BroadcastCallBack {
  public:
    template <auto Method, class T>
    static BroadcastCallBack Bind(T* obj) {
        BroadcastCallBack cb;
        cb.obj_ = obj;
        cb.method_ = &Tag<Method, T>::id;
        cb.thunk_ = [](void* o, ObjArray& a) { (static_cast<T*>(o)->*Method)(a); };
        return cb;
    }

    void operator()(ObjArray& args) const { thunk_(obj_, args); }
    bool operator==(const BroadcastCallBack& o) const {
        return obj_ == o.obj_ && method_ == o.method_;
    }
    const void* target() const { return obj_; }

  private:
    // One distinct address per bound method: functions may be folded by the
    // linker, variables may not.
    template <auto Method, class T>
    struct Tag {
        static inline const char id = 0;
    };

    void* obj_ = nullptr;
    const char* method_ = nullptr;
    void (*thunk_)(void*, ObjArray&) = nullptr;
};
