#pragma once
// The game's facade over the preference store. Setters write through at
// once (the frame loop commits them at the end of the frame); getters take
// the caller's default for a missing key.
//   bool  -> int 1/0 (only 1 reads as true)
//   lists -> JSON text of Serialization<T>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Format.h"
#include "core/Serialization.h"
#include "engine/log/Log.h"

namespace eng {
class PrefStore;
}

class LocalSave {
  public:
    LocalSave() = delete;

    static int GetInt(std::string_view key, int defaultValue);
    static void SetInt(std::string_view key, int value);
    // Keyed by an object's text form.
    template <class O, class = std::enable_if_t<!std::is_convertible_v<O, std::string_view>>>
    static int GetInt(const O& obj, int defaultValue) {
        return GetInt(KeyOf(obj), defaultValue);
    }
    template <class O, class = std::enable_if_t<!std::is_convertible_v<O, std::string_view>>>
    static void SetInt(const O& obj, int value) {
        SetInt(KeyOf(obj), value);
    }

    static float GetFloat(std::string_view key, float defaultValue);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void SetString(std::string_view key, std::string_view value);
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);
    static bool HasKey(std::string_view key);

    template <class T>
    static std::vector<T> GetList(std::string_view key) {
        const std::string text = GetString(key, "");
        if (text.empty()) return {};
        try {
            return nlohmann::json::parse(text).get<Serialization<T>>().ToList();
        } catch (const nlohmann::json::exception& e) {
            // Keep the stored text for inspection; the caller starts from an empty list.
            eng::Log::Error("LocalSave: key " + std::string(key) + " holds no list: " + e.what());
            return {};
        }
    }
    template <class T>
    static void SetList(std::string_view key, const std::vector<T>& list) {
        SetString(key, nlohmann::json(Serialization<T>(list)).dump());
    }

    static void SaveAll();
    static void DeleteAll();

    // The store behind the facade: the engine's, or a throwaway one when
    // the engine has none (tools that never persist).
    static eng::PrefStore& Store();

  private:
    // The plain text of the value, as the store's other texts write it: a
    // number in its shortest form that reads back the same (1.5 is "1.5").
    template <class O>
    static std::string KeyOf(const O& obj) {
        if constexpr (std::is_same_v<O, bool>)
            return obj ? "True" : "False";
        else if constexpr (std::is_same_v<O, char>)
            return std::string(1, obj);
        else if constexpr (std::is_floating_point_v<O>)
            return Format::Text(
                static_cast<std::conditional_t<std::is_same_v<O, float>, float, double>>(obj));
        else if constexpr (std::is_integral_v<O>)
            return std::to_string(obj);
        else
            return obj.ToString();
    }
};
