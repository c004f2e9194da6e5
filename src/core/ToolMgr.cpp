#include "core/ToolMgr.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "core/Format.h"
#include "core/Random.h"

namespace {
// What both amount formats share: the texts of not-a-number, infinity and
// small amounts, else the amount scaled down by thousands until it has at
// most `unitCount` integer digits, and how many thousands that took.
std::optional<std::string> ScaleToUnit(double& num, int& u, bool getFloat, int unitCount) {
    if (std::isnan(num)) return "NaN";
    if (std::isinf(num) && num > 0) return "\u221E";
    const double limit = std::pow(10.0, unitCount);
    if (num < limit) return Format::Number(num, getFloat ? "#0.0" : "#0");
    u = 0;
    while (num >= limit) {
        num /= 1000.0;
        ++u;
    }
    return std::nullopt;
}
}  // namespace

std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) const {
    const double original = num;
    int u = 0;
    if (auto whole = ScaleToUnit(num, u, getFloat, unitCount)) return *whole;
    if (notation == NumberNotation::Scientific) return Scientific(original);
    std::string text = Format::Number(std::floor(num * 100.0) / 100.0, "#0.00");
    const size_t pos = text.find(".00");
    if (pos != std::string::npos) text.erase(pos, 3);
    return text + GetUnit(u);
}

std::string ToolMgr::ACNumAs(NumberNotation as, double num) const {
    ToolMgr other;
    other.notation = as;
    return other.ACNum(num, false, 3);
}

std::string ToolMgr::Scientific(double num) {
    // The digits of the amount as the formats see it (15 significant, correctly
    // rounded), so that 1230 is 1.23e3 and not 1.22e3 from a binary quotient.
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(num), std::chars_format::scientific, 14);
    const std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    const size_t e = s.find('e');
    int exp = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
    // "d.dd", cut and not rounded, as the suffix form cuts.
    std::string text(s.substr(0, 4));
    if (text.size() > 1 && text.substr(1) == ".00") text.resize(1);
    return (num < 0 ? "-" : "") + text + "e" + std::to_string(exp);
}

std::string ToolMgr::GetUnit(int Units) const {
    if (unitTable.count && Units >= 1 && Units < static_cast<int>(unitTable.count())) {
        if (const std::string* part = unitTable.part(Units - 1)) return *part;
    }
    return "";
}

std::string ToolMgr::ACNum_Old(double num, bool getFloat, int unitCount) const {
    int u = 0;
    if (auto whole = ScaleToUnit(num, u, getFloat, unitCount)) return *whole;
    std::string_view format = "#0.00";
    if (num >= 100.0) {
        const int firstDecimal = static_cast<int>((num - std::trunc(num)) * 10.0);
        format = firstDecimal > 0 ? "#0.0" : "#0";
    }
    std::string text = Format::Number(num, format);
    if (format != "#0") {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text + GetUnit(u);
}

std::string ToolMgr::GetTimeDesc(float _second, bool containZero) const {
    if (_second == 0.0f && !containZero) return "--:--";
    // Timers may overshoot below zero by a frame; show them as finished.
    int s = 0;
    if (_second > 0.0f)
        s = _second >= static_cast<float>(std::numeric_limits<int>::max())
                ? std::numeric_limits<int>::max()
                : static_cast<int>(_second);
    const int m = s / 60;
    const int r = s % 60;
    // Written by hand: the boost rows refresh several times a second, and
    // "MM:SS" fits the string's own buffer, so this never allocates.
    char buf[24];
    const int n = std::snprintf(buf, sizeof buf, m <= 9 ? "0%d:%02d" : "%d:%02d", m, r);
    return std::string(buf, n > 0 ? size_t(n) : 0);
}

std::string ToolMgr::CountChange(int count) const {
    if (count > 9) return std::to_string(count);
    return Format::Str("0{0}", count);
}

std::string ToolMgr::GenerateRandomNumber(int start, int end) const {
    return CountChange(Random::RangeInclusive(start, end));
}

glm::vec4 ToolMgr::HexToColor(std::string_view hex) const {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string_view digits = hex.empty() || hex[0] != '#' ? std::string_view() : hex.substr(1);
    const size_t n = digits.size();
    bool ok = n == 3 || n == 4 || n == 6 || n == 8;
    for (char c : digits) ok = ok && nibble(c) >= 0;
    if (!ok) {
        eng::Log::Error("Hex " + std::string(hex) + " To Color Failed!");
        return glm::vec4(0.0f);
    }
    float ch[4] = {0, 0, 0, 1};
    const bool shortForm = n <= 4;
    const size_t channels = shortForm ? n : n / 2;
    for (size_t i = 0; i < channels; ++i) {
        const int v = shortForm ? nibble(digits[i]) * 17
                                : nibble(digits[2 * i]) * 16 + nibble(digits[2 * i + 1]);
        ch[i] = static_cast<float>(v) / 255.0f;
    }
    return glm::vec4(ch[0], ch[1], ch[2], ch[3]);
}

std::string ToolMgr::ColorToHex(const glm::vec4& color) const {
    auto byte = [](float c) {
        if (!(c > 0.0f)) return 0;
        if (c >= 1.0f) return 255;
        return static_cast<int>(std::lround(c * 255.0f));
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return buf;
}

std::string ToolMgr::GetLangDesc(int code) const {
    switch (code) {
        case 6:
            return "中文";
        case 9:
            return "Nederlands";
        case 14:
            return "Français";
        case 15:
            return "Deutsch";
        case 16:
            return "Ελληνικά";
        case 21:
            return "Italiano";
        case 22:
            return "日本語";
        case 23:
            return "한국의";
        case 28:
            return "Português (BR)";
        case 29:
            return "Português (PT)";
        case 30:
            return "Русский";
        case 31:
            return "Español (AL)";
        case 34:
            return "Español (ES)";
        case 37:
            return "Türk";
        case 38:
            return "Українська";
        default:
            return "English";
    }
}

std::int64_t ToolMgr::Lerp(std::int64_t a, std::int64_t b, float t) const {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return a + static_cast<std::int64_t>(static_cast<float>(b - a) * t);
}

int ToolMgr::Lerp(int a, int b, float t) const {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    return a + static_cast<int>(static_cast<float>(static_cast<std::int64_t>(b) - a) * t);
}
