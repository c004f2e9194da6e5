#pragma once
// The one reader of the numbers, vectors and colours stored in asset JSON:
// node transforms, the stored fields of engine and game components, clip keys.
//
// A reader either stores a usable value or leaves `out` as it was and says
// why in `error`; the loader turns that into its one error line naming the
// file and the JSON path, and the asset is not loaded. Numbers must be finite
// and within the bound, so that a slip like 1e99 never reaches a transform
// or a colour as infinity.

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/ComponentRegistry.h"

namespace eng {

// What a float holds: anything larger would read as infinity.
inline constexpr double kMaxAssetNumber = 3.0e38;
// Positions, angles and scales of nodes, and animation keys.
inline constexpr double kMaxAssetCoordinate = 1e9;

// A JSON number in [-limit, limit].
bool ReadNumber(const nlohmann::json& v, float& out, std::string& error,
                double limit = kMaxAssetNumber);

// [x, y], [x, y, z] or [x, y, z, w].
template <int N>
bool ReadVector(const nlohmann::json& v, glm::vec<N, float>& out, std::string& error,
                double limit = kMaxAssetNumber) {
    static_assert(N >= 2 && N <= 4);
    static constexpr const char* kShape[] = {"expected [x, y]", "expected [x, y, z]",
                                             "expected [x, y, z, w]"};
    if (!v.is_array() || v.size() != N) {
        error = kShape[N - 2];
        return false;
    }
    glm::vec<N, float> r;
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) {
            error = kShape[N - 2];
            return false;
        }
        if (!ReadNumber(v[i], r[i], error, limit)) return false;
    }
    out = r;
    return true;
}

// [r, g, b] or [r, g, b, a] with channels in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(const nlohmann::json& v, glm::vec4& out, std::string& error);
// "#RRGGBB" / "#RRGGBBAA" (also inside rich-text colour tags); false when malformed.
bool ParseHexColor(std::string_view hex, glm::vec4& out);

template <int N>
nlohmann::json WriteVector(const glm::vec<N, float>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
}

// Stored fields bound to a data member, for ComponentRegistry::TypeInfo::Custom.
template <class T>
ComponentRegistry::Field NumberField(float T::*m, double limit = kMaxAssetNumber) {
    return {[m, limit](Component& c, const nlohmann::json& v, std::string& e) {
                return ReadNumber(v, static_cast<T&>(c).*m, e, limit);
            },
            [m](const Component& c) { return nlohmann::json(static_cast<const T&>(c).*m); }};
}

template <class T, int N>
ComponentRegistry::Field VectorField(glm::vec<N, float> T::*m, double limit = kMaxAssetNumber) {
    return {[m, limit](Component& c, const nlohmann::json& v, std::string& e) {
                return ReadVector<N>(v, static_cast<T&>(c).*m, e, limit);
            },
            [m](const Component& c) { return WriteVector<N>(static_cast<const T&>(c).*m); }};
}

// A colour member as RGBA, or as RGB (alpha dropped).
template <class T, class F>
ComponentRegistry::Field ColorField(F T::*m) {
    static_assert(std::is_same_v<F, glm::vec4> || std::is_same_v<F, glm::vec3>);
    return {
        [m](Component& c, const nlohmann::json& v, std::string& e) {
            glm::vec4 col;
            if (!ReadColor(v, col, e)) return false;
            static_cast<T&>(c).*m = F(col);
            return true;
        },
        [m](const Component& c) { return WriteVector<F::length()>(static_cast<const T&>(c).*m); }};
}

}  // namespace eng
