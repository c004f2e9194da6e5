#include "core/ToolMgr.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "core/Format.h"
#include "core/Random.h"
#include "engine/core/Chars.h"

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

namespace {
// Exact powers of ten up to the largest a double holds exactly.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

double Pow10(int n) {
    return n >= 0 && n <= 22 ? kPow10[n] : std::pow(10.0, n);
}

// The amount as it always was scaled: by thousands, one division at a time.
// Every division rounds, and the texts are what those roundings give.
double ScaleByThousands(double num, double limit, int& u) {
    u = 0;
    while (num >= limit) {
        num /= 1000.0;
        ++u;
    }
    return num;
}

// The steps and the scaled amount without the loop, when that is certain to
// give the loop's cut: one division by an exact (or once rounded) power
// differs from the loop's by a few units in the last place, so only amounts
// whose cents or step lie that close to a boundary need the loop.
bool ScaleFast(double num, double limit, int& u, double& scaled) {
    // Steps: the power of ten of num above the limit's, in thousands.
    const int digits = static_cast<int>(std::floor(std::log10(num / limit))) + 1;
    u = std::max(1, (digits + 2) / 3);
    static const std::array<double, 103> thousands = [] {
        std::array<double, 103> t{};
        for (int i = 0; i < 103; ++i) t[static_cast<size_t>(i)] = std::pow(10.0, 3 * i);
        return t;
    }();
    if (u >= 103) return false;
    scaled = num / thousands[static_cast<size_t>(u)];
    constexpr double kMargin = 1e-12;
    if (scaled >= limit * (1 - kMargin) || scaled * 1000.0 < limit * (1 + kMargin)) return false;
    const double cents = scaled * 100.0;
    const double cut = std::floor(cents);
    const double slack = cents * kMargin;
    return cents - cut > slack && cut + 1 - cents > slack;
}

// "#0" or "#0.0" of a small amount without the formats' 15-digit pass:
// that pass can only move amounts lying on a half, which are left to it.
bool WholeFast(double num, bool getFloat, std::string& text) {
    const double t = std::fabs(num) * (getFloat ? 10.0 : 1.0);
    if (!(t < 1e12)) return false;
    const double floor = std::floor(t);
    if (std::fabs(t - floor - 0.5) <= t * 1e-12) return false;
    std::uint64_t r = static_cast<std::uint64_t>(floor) + (t - floor > 0.5 ? 1 : 0);
    char buf[32];
    char* end = buf + sizeof buf;
    char* o = end;
    const bool minus = num < 0 && r != 0;
    if (getFloat) {
        *--o = static_cast<char>('0' + r % 10);
        *--o = '.';
        r /= 10;
    }
    do {
        *--o = static_cast<char>('0' + r % 10);
        r /= 10;
    } while (r != 0);
    if (minus) *--o = '-';
    text.assign(o, end);
    return true;
}

// "d..d.dd" of cents / 100, ".00" dropped, as "#0.00" writes the cut amount.
std::string CentsText(std::uint64_t cents, std::string_view unit) {
    char buf[48];
    char* end = buf + 24;
    char* o = end;
    const unsigned frac = static_cast<unsigned>(cents % 100);
    if (frac != 0) {
        *--o = static_cast<char>('0' + frac % 10);
        *--o = static_cast<char>('0' + frac / 10);
        *--o = '.';
    }
    std::uint64_t whole = cents / 100;
    do {
        *--o = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    const size_t n = std::min(unit.size(), sizeof buf - 24);
    std::copy_n(unit.data(), n, end);
    return std::string(o, end + n);
}
}  // namespace

std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) const {
    if (std::isnan(num)) return "NaN";
    if (std::isinf(num) && num > 0) return "\u221E";
    const double limit = Pow10(unitCount);
    if (num < limit) {
        if (std::string text; WholeFast(num, getFloat, text)) return text;
        char buf[400];
        const size_t n = Format::NumberTo(buf, num, getFloat ? "#0.0" : "#0");
        return n <= sizeof buf ? std::string(buf, n)
                               : Format::Number(num, getFloat ? "#0.0" : "#0");
    }
    if (notation == NumberNotation::Scientific) return Scientific(num);
    if (notation == NumberNotation::Engineering) return Engineering(num);
    int u = 0;
    // Up to twelve integer digits the cut amount's cents are exact in a double
    // and "#0.00" writes them as they are.
    if (unitCount >= 1 && unitCount <= 12) {
        double scaled = 0;
        if (!ScaleFast(num, limit, u, scaled)) scaled = ScaleByThousands(num, limit, u);
        return CentsText(static_cast<std::uint64_t>(std::floor(scaled * 100.0)), UnitOf(u));
    }
    num = ScaleByThousands(num, limit, u);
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

namespace {
// "d.dd" and the power of ten from the digits to_chars wrote: `digits` the
// significant digits, `exp` the exponent's text.
std::string ScientificText(bool minus, const char* digits, int count, std::string_view exp) {
    auto at = [&](int k) { return k < count ? digits[k] : '0'; };
    char out[32];
    char* o = out;
    if (minus) *o++ = '-';
    *o++ = at(0);
    if (!(at(1) == '0' && at(2) == '0')) {
        *o++ = '.';
        *o++ = at(1);
        *o++ = at(2);
    }
    *o++ = 'e';
    if (exp[0] == '-') *o++ = '-';
    exp.remove_prefix(1);  // the sign, which to_chars always writes
    // to_chars pads the exponent to two digits; the text has none.
    while (exp.size() > 1 && exp[0] == '0') exp.remove_prefix(1);
    o = std::copy(exp.begin(), exp.end(), o);
    return std::string(out, o);
}

// The significant digits of to_chars' scientific text and where its exponent starts.
int SignificantDigits(const char* text, const char* end, char* digits, const char*& exp) {
    int n = 0;
    const char* p = text;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    exp = p + 1;
    return n;
}
}  // namespace

namespace {
// The first significant digits of |num| (at least 15 correct, as the formats
// see it) and its power of ten.
int DecimalDigits(double num, char* digits, int& power) {
    // The shortest digits give the same first three unless the fourth to the
    // fifteenth are all nines, where the rounding to fifteen may carry.
    char buf[64];
    const char* exp = nullptr;
    auto r = eng::ToCharsScientific(buf, buf + sizeof buf, std::fabs(num));
    int n = SignificantDigits(buf, r.ptr, digits, exp);
    bool nines = n >= 15;
    for (int k = 3; nines && k < 15; ++k) nines = digits[k] == '9';
    if (nines) {
        r = eng::ToCharsScientific(buf, buf + sizeof buf, std::fabs(num), 14);
        n = SignificantDigits(buf, r.ptr, digits, exp);
    }
    power = 0;
    std::from_chars(*exp == '+' ? exp + 1 : exp, r.ptr, power);
    return n;
}
}  // namespace

std::string ToolMgr::Engineering(double num) {
    if (num == 0.0) return "0";
    char digits[32];
    int power = 0;
    const int n = DecimalDigits(num, digits, power);
    auto at = [&](int k) { return k < n ? digits[k] : '0'; };
    // Floor division: 1.5e-4 is 150e-6.
    const int shift = ((power % 3) + 3) % 3;
    power -= shift;
    char out[32];
    char* o = out;
    if (num < 0) *o++ = '-';
    for (int k = 0; k <= shift; ++k) *o++ = at(k);
    bool zeros = true;
    for (int k = shift + 1; k < 3; ++k) zeros = zeros && at(k) == '0';
    if (!zeros) {
        *o++ = '.';
        for (int k = shift + 1; k < 3; ++k) *o++ = at(k);
    }
    *o++ = 'e';
    o = std::to_chars(o, out + sizeof out, power).ptr;
    return std::string(out, o);
}

std::string ToolMgr::Scientific(double num) {
    // The digits of the amount as the formats see it (15 significant, correctly
    // rounded), so that 1230 is 1.23e3 and not 1.22e3 from a binary quotient.
    char digits[32];
    int power = 0;
    const int n = DecimalDigits(num, digits, power);
    char exp[16];
    char* e = exp;
    *e++ = power < 0 ? '-' : '+';
    e = std::to_chars(e, exp + sizeof exp, std::abs(power)).ptr;
    return ScientificText(num < 0, digits, n, std::string_view(exp, static_cast<size_t>(e - exp)));
}

std::string_view ToolMgr::UnitOf(int Units) {
    if (unitTable.count && Units >= 1 && Units < static_cast<int>(unitTable.count())) {
        if (const std::string* part = unitTable.part(Units - 1)) return *part;
    }
    return {};
}

std::string ToolMgr::GetUnit(int Units) const {
    return std::string(UnitOf(Units));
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
