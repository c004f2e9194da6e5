#pragma once
// A message bus: listeners per kind, called synchronously in registration
// order over a snapshot of the list (removal during a delivery still calls
// the removed listener this time; additions start with the next send).

#include <algorithm>
#include <map>
#include <vector>

#include "core/BroadcastCallBack.h"
#include "core/Singleton.h"

template <class K, class T>
class BaseSend : public Singleton<K> {
public:
    std::map<T, std::vector<BroadcastCallBack>> broadcastTable;

    void BaseRegisterMsg(T type, BroadcastCallBack callback) {
        auto& list = broadcastTable[type];
        if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
    }

    void BaseUnregisterMsg(T type, BroadcastCallBack callback) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        auto pos = std::find(list.begin(), list.end(), callback);
        if (pos != list.end()) list.erase(pos);
    }

    void BaseSendMsg(T type, ObjArray& objs) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        // Snapshots are reused per nesting depth so steady traffic does not allocate.
        if (depth_ == snapshots_.size()) snapshots_.emplace_back();
        auto& snap = snapshots_[depth_];
        snap.assign(it->second.begin(), it->second.end());
        ++depth_;
        struct Leave {
            size_t& d;
            ~Leave() { --d; }
        } leave{depth_};
        // Index loop: a nested send may grow snapshots_ and move this vector.
        for (size_t i = 0; i < snapshots_[leave.d - 1].size(); ++i) {
            BroadcastCallBack cb = snapshots_[leave.d - 1][i];
            cb(objs);
        }
    }

private:
    std::vector<std::vector<BroadcastCallBack>> snapshots_;
    size_t depth_ = 0;
};
