#pragma once
// The game's message bus, the owning form of a registration, and the one
// checked way for a listener to read its arguments.

#include <any>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/BaseSend.h"
#include "core/SendType.h"

class Send : public BaseSend<Send, SendType> {
  public:
    static void RegisterMsg(SendType type, BroadcastCallBack callback) {
        Instance().BaseRegisterMsg(type, callback);
    }
    static void UnregisterMsg(SendType type, BroadcastCallBack callback) {
        if (HasInstance()) Instance().BaseUnregisterMsg(type, callback);
    }
    static void SendMsg(SendType type, ObjArray& objs) { Instance().BaseSendMsg(type, objs); }
    static void SendMsg(SendType type, ObjArray&& objs) { Instance().BaseSendMsg(type, objs); }
    // No arguments: an empty array (an empty vector costs no allocation).
    static void SendMsg(SendType type) {
        ObjArray none;
        Instance().BaseSendMsg(type, none);
    }
};

// A registration that ends when its owner dies: hold one per listened kind
// instead of pairing RegisterMsg/UnregisterMsg by hand. Move-only.
class MsgConnection {
  public:
    MsgConnection() = default;
    MsgConnection(SendType type, BroadcastCallBack callback) : type_(type), callback_(callback) {
        Send::RegisterMsg(type, callback);
        connected_ = true;
    }
    MsgConnection(MsgConnection&& o) noexcept
        : type_(o.type_), callback_(o.callback_), connected_(std::exchange(o.connected_, false)) {}
    MsgConnection& operator=(MsgConnection&& o) noexcept {
        if (this != &o) {
            // The same registration made again is one bus entry, now o's:
            // dropping ours would take it from o.
            if (!(o.connected_ && type_ == o.type_ && callback_ == o.callback_)) Disconnect();
            type_ = o.type_;
            callback_ = o.callback_;
            connected_ = std::exchange(o.connected_, false);
        }
        return *this;
    }
    MsgConnection(const MsgConnection&) = delete;
    MsgConnection& operator=(const MsgConnection&) = delete;
    ~MsgConnection() { Disconnect(); }

    void Disconnect() {
        if (!connected_) return;
        connected_ = false;
        Send::UnregisterMsg(type_, callback_);
    }
    bool Connected() const { return connected_; }

  private:
    SendType type_{};
    BroadcastCallBack callback_;
    bool connected_ = false;
};

// The registrations of one listener, dropped together (a window's ClearMsg,
// a view's OnDisable, or its destruction).
class MsgConnections {
  public:
    MsgConnections() = default;
    // Registrations are bound to their object: a copy (a cloned component)
    // starts with none and makes its own; an assigned-to object keeps its own.
    MsgConnections(const MsgConnections&) {}
    MsgConnections& operator=(const MsgConnections&) { return *this; }
    MsgConnections(MsgConnections&&) noexcept = default;
    MsgConnections& operator=(MsgConnections&&) noexcept = default;

    template <auto Method, class T>
    void Add(SendType type, T* obj) {
        list_.emplace_back(type, BroadcastCallBack::Bind<Method>(obj));
    }
    void Clear() { list_.clear(); }
    bool Empty() const { return list_.empty(); }

  private:
    std::vector<MsgConnection> list_;
};

namespace bus_detail {
void ReportBadArg(size_t index, const char* wanted, const std::type_info* found);

template <class T>
bool Read(const std::any& a, T& out) {
    if (const T* p = std::any_cast<T>(&a)) {
        out = *p;
        return true;
    }
    // The spellings senders really use: any integer width for another, an int
    // for an enum (read an enum-typed argument as the enum), either float width.
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (const int* p = std::any_cast<int>(&a)) return out = static_cast<T>(*p), true;
        if (const long* p = std::any_cast<long>(&a)) return out = static_cast<T>(*p), true;
        if (const long long* p = std::any_cast<long long>(&a))
            return out = static_cast<T>(*p), true;
    }
    if constexpr (std::is_enum_v<T>) {
        if (const int* p = std::any_cast<int>(&a)) return out = static_cast<T>(*p), true;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (const float* p = std::any_cast<float>(&a)) return out = static_cast<T>(*p), true;
        if (const double* p = std::any_cast<double>(&a)) return out = static_cast<T>(*p), true;
        if (const int* p = std::any_cast<int>(&a)) return out = static_cast<T>(*p), true;
    }
    return false;
}
}  // namespace bus_detail

// Element `index` of a message's arguments as a T. A missing or mistyped
// element logs one error naming the kind being delivered, the index and the
// type found, and reads as `fallback`.
template <class T>
T Arg(const ObjArray& objs, size_t index, T fallback = T{}) {
    if (index >= objs.size()) {
        bus_detail::ReportBadArg(index, typeid(T).name(), nullptr);
        return fallback;
    }
    T out{};
    if (bus_detail::Read(objs[index], out)) return out;
    bus_detail::ReportBadArg(index, typeid(T).name(), &objs[index].type());
    return fallback;
}
