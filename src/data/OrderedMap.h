#pragma once
// A dictionary that enumerates in the order keys were first added. A later
// value for a known key replaces the earlier one in place. The reference
// caches and parsed tables rely on this: rows come out in file order.

#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
  public:
    using Entry = std::pair<K, V>;

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    bool contains(const K& key) const { return index_.count(key) != 0; }

    V* find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // Adds the value unless the key is known; false then (the map is unchanged).
    bool add(const K& key, V value) {
        if (contains(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // Adds, or replaces the value at the key's first position.
    void insert_or_assign(const K& key, V value) {
        if (V* v = find(key)) {
            *v = std::move(value);
            return;
        }
        add(key, std::move(value));
    }

    const Entry& at_index(size_t i) const { return entries_[i]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t> index_;
};
