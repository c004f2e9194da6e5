#pragma once
// A message bus: listeners per kind, called synchronously in registration
// order over a snapshot of the list. A listener removed during a delivery is
// not called after its removal (it may have been destroyed by an earlier
// listener); one added during a delivery starts with the next send.

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "core/BroadcastCallBack.h"
#include "core/Singleton.h"

template <class K, class T>
class BaseSend : public Singleton<K> {
  public:
    struct Entry {
        BroadcastCallBack callback;
        uint64_t serial = 0;  // unique per registration: tells a re-registration apart
    };
    std::map<T, std::vector<Entry>> broadcastTable;

    void BaseRegisterMsg(T type, BroadcastCallBack callback) {
        auto& list = broadcastTable[type];
        for (const Entry& e : list)
            if (e.callback == callback) return;
        list.push_back({callback, ++nextSerial_});
    }

    void BaseUnregisterMsg(T type, BroadcastCallBack callback) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        auto pos = std::find_if(list.begin(), list.end(),
                                [&](const Entry& e) { return e.callback == callback; });
        if (pos != list.end()) list.erase(pos);
    }

    bool BaseHasListener(T type) const {
        auto it = broadcastTable.find(type);
        return it != broadcastTable.end() && !it->second.empty();
    }

    void BaseSendMsg(T type, ObjArray& objs) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        // Snapshots are reused per nesting depth so steady traffic does not allocate.
        if (depth_ == snapshots_.size()) snapshots_.emplace_back();
        snapshots_[depth_].assign(it->second.begin(), it->second.end());
        kinds_.push_back(type);
        ++depth_;
        struct Leave {
            BaseSend& bus;
            ~Leave() {
                --bus.depth_;
                bus.kinds_.pop_back();
            }
        } leave{*this};
        const size_t level = depth_ - 1;
        // Index loop: a nested send may grow snapshots_ and move this vector.
        for (size_t i = 0; i < snapshots_[level].size(); ++i) {
            const Entry e = snapshots_[level][i];
            if (!StillRegistered(type, e.serial)) continue;
            e.callback(objs);
        }
    }

    // The kind being delivered right now (innermost send), for error messages.
    bool InDelivery() const { return !kinds_.empty(); }
    T CurrentKind() const { return kinds_.back(); }

  private:
    bool StillRegistered(T type, uint64_t serial) const {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return false;
        for (const Entry& e : it->second)
            if (e.serial == serial) return true;
        return false;
    }

    std::vector<std::vector<Entry>> snapshots_;
    std::vector<T> kinds_;
    size_t depth_ = 0;
    uint64_t nextSerial_ = 0;
};
