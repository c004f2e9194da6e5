/*
 * Checks JSON numbers and colours and converts them to floats. ReadColor takes either a hex
 * string, through ParseHexColor, or an array whose channels go through ReadNumber. Results are
 * built in locals and stored last, so a failure halfway leaves the caller's value whole.
 */
#include "engine/assets/AssetValues.h"

#include <cmath>

namespace eng {

bool ReadNumber(const nlohmann::json& v, float& out, std::string& error, double limit) {
    if (!v.is_number()) {
        error = "expected a number";
        return false;
    }
    const double d = v.get<double>();
    // Tested as a double, before narrowing: 1e39 is finite here but too large for a float. The
    // limit itself is accepted.
    if (!std::isfinite(d) || std::abs(d) > limit) {
        error = "number out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ParseHexColor(std::string_view hex, glm::vec4& out) {
    if (hex.empty() || hex[0] != '#') return false;
    hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            const char c = hex[i + k];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                return false;
            v = v * 16 + d;
        }
        // Two digits make one channel: "#FF8000" gives 1, 128/255 (about 0.502) and 0, with alpha
        // left at 1.
        ch[i / 2] = static_cast<float>(v) / 255.0f;
    }
    out = glm::vec4(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

bool ReadColor(const nlohmann::json& v, glm::vec4& out, std::string& error) {
    static constexpr const char* kColour = "expected a colour [r, g, b, a]";
    if (v.is_string()) {
        if (ParseHexColor(v.get_ref<const std::string&>(), out)) return true;
        error = "expected #RRGGBB or #RRGGBBAA";
        return false;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        error = kColour;
        return false;
    }
    // Starts at 1 so that a three-channel colour is opaque.
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            error = kColour;
            return false;
        }
        if (!ReadNumber(v[i], c[static_cast<int>(i)], error)) return false;
    }
    out = c;
    return true;
}

}  // namespace eng
