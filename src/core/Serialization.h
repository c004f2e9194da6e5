/*
 * Converts vectors and key/value pair lists to and from JSON through the library's to_json and
 * from_json hooks. The list form maps its vector directly. The dictionary form keeps its pairs in
 * target and uses keys and values only as a bridge, filled just before writing and folded back
 * into target just after reading.
 */
#pragma once
// JSON wrappers for stored lists and dictionaries:
//   list        {"target":[...]}
//   dictionary  {"keys":[...],"values":[...]}  (two parallel arrays)

#include <map>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

template <class... T>
class Serialization;

template <class T>
class Serialization<T> {
  public:
    Serialization() = default;
    explicit Serialization(std::vector<T> target) : target(std::move(target)) {}
    const std::vector<T>& ToList() const { return target; }

    friend void to_json(nlohmann::json& j, const Serialization& s) { j = {{"target", s.target}}; }
    friend void from_json(const nlohmann::json& j, Serialization& s) {
        s.target.clear();
        // Without the field the list stays empty, as it was cleared above, and nothing is thrown.
        if (j.contains("target")) j.at("target").get_to(s.target);
    }

  private:
    std::vector<T> target;
};

template <class TKey, class TValue>
class Serialization<TKey, TValue> {
  public:
    // Insertion order is the enumeration order written out.
    using Dictionary = std::vector<std::pair<TKey, TValue>>;

    Serialization() = default;
    explicit Serialization(Dictionary target) : target(std::move(target)) {}
    const Dictionary& ToDictionary() const { return target; }

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    // Pairs up to the shorter array. A repeated key keeps its first value
    // rather than failing the whole read.
    void OnAfterDeserialize() {
        const size_t n = std::min(keys.size(), values.size());
        target.clear();
        target.reserve(n);
        // Keys [a, b, a] with values [1, 2, 3] give a=1, b=2. The scan needs only == on the key,
        // at quadratic cost.
        for (size_t i = 0; i < n; ++i) {
            bool seen = false;
            for (auto& kv : target) seen = seen || kv.first == keys[i];
            if (!seen) target.emplace_back(keys[i], values[i]);
        }
    }

    friend void to_json(nlohmann::json& j, const Serialization& s) {
        // The source is const and filling the arrays changes the object, so a copy is filled
        // instead.
        Serialization copy = s;
        copy.OnBeforeSerialize();
        j = {{"keys", copy.keys}, {"values", copy.values}};
    }
    friend void from_json(const nlohmann::json& j, Serialization& s) {
        s.keys.clear();
        s.values.clear();
        if (j.contains("keys")) j.at("keys").get_to(s.keys);
        if (j.contains("values")) j.at("values").get_to(s.values);
        // Must follow both reads: until it runs, target still holds the old pairs.
        s.OnAfterDeserialize();
    }

  private:
    std::vector<TKey> keys;
    std::vector<TValue> values;
    Dictionary target;
};
