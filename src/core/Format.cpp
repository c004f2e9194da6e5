/*
 * Turns numbers into text and text into numbers. Formatting first gets correctly rounded decimal
 * digits in scientific form, then lays them out by hand, so the point, padding and exponent follow
 * the rules here. A recognised pattern goes through ParsePattern and CustomInto; an unrecognised
 * one falls back to ShortText, which also serves the default Text. Composite cuts a format string
 * into placeholders and sends each to Number or Text according to the boxed argument's exact type.
 * Parsing trims, checks the sign and then demands that the whole text be consumed. No state is
 * shared between calls.
 */
#include "core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <typeinfo>

#include "engine/core/Chars.h"

namespace Format {
namespace {

// Spelled out instead of calling std::isspace, whose answer depends on the C locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Decimal digits of |value| and the position of the point: value = 0.d1d2.. x 10^scale.
struct Digits {
    // Digits without the point, most significant first: 1234.5 is held as "12345" with scale 4.
    std::string d;
    int scale = 0;
    bool zero = true;
};

// `precision` significant digits, correctly rounded; 0 = shortest round trip.
template <class F>
Digits DigitsOf(F value, int precision) {
    // The sign is dropped here by fabs, so callers must put it back themselves. The value must be
    // finite, as the code below relies on finding an 'e' in the text.
    char buf[64];
    std::to_chars_result r =
        precision > 0
            ? eng::ToCharsScientific(buf, buf + sizeof buf, std::fabs(value), precision - 1)
            : eng::ToCharsScientific(buf, buf + sizeof buf, std::fabs(value));
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    Digits out;
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') out.d.push_back(s[i]);
    int exp = 0;
    // from_chars accepts a '-' but not a '+', so a plus sign is stepped over.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
    // Scientific text has one digit before the point while Digits has none, hence the one added:
    // 1.2345e+03 becomes 0.12345 x 10^4.
    out.scale = exp + 1;
    out.zero = out.d.find_first_not_of('0') == std::string::npos;
    return out;
}

// Pads the exponent to two digits: 5 gives "E+05", -5 gives "E-05" and 100 gives "E+100".
std::string Exponent(int e) {
    std::string out = e < 0 ? "E-" : "E+";
    std::string digits = std::to_string(std::abs(e));
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return out + digits;
}

// Takes only NaN or an infinity; a finite value would come out as an infinity sign.
template <class F>
std::string NonFinite(F value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-\u221E" : "\u221E";
}

// Shortest round-trip text. `plainDigits` sets where exponent form begins and does not round:
// every digit needed to read the value back is kept.
template <class F>
std::string ShortText(F value, int plainDigits) {
    if (!std::isfinite(value)) return NonFinite(value);
    // Catches negative zero too, which compares equal to 0 and so shows without a minus.
    if (value == 0) return "0";
    Digits g = DigitsOf(value, 0);
    while (g.d.size() > 1 && g.d.back() == '0') g.d.pop_back();
    const int n = static_cast<int>(g.d.size());
    std::string out = value < 0 ? "-" : "";
    // With 15 plain digits, 1e14 has scale 15 and is written out, while 1e15 has scale 16 and
    // becomes "1E+15". At the small end 0.0001 has scale -3 and stays plain, and 0.00001 becomes
    // "1E-05". Taking the larger of n and plainDigits keeps a whole number plain when all its
    // places are significant digits.
    if (g.scale > std::max(n, plainDigits) || g.scale < -3) {
        out += g.d[0];
        if (n > 1) out += "." + g.d.substr(1);
        return out + Exponent(g.scale - 1);
    }
    // Three plain layouts follow. Scale 0 or less puts zeros after the point (0.05 is "5" with
    // scale -1), scale n or more appends zeros (1200 is "12" with scale 4), and anything between
    // splits the digits (12.5 is "125" with scale 2).
    if (g.scale <= 0) return out + "0." + std::string(static_cast<size_t>(-g.scale), '0') + g.d;
    if (g.scale >= n) return out + g.d + std::string(static_cast<size_t>(g.scale - n), '0');
    return out + g.d.substr(0, static_cast<size_t>(g.scale)) + "." +
           g.d.substr(static_cast<size_t>(g.scale));
}

struct Pattern {
    int minInt = 0;   // '0's before the point
    int minFrac = 0;  // '0's after the point
    int maxFrac = 0;  // '0's and '#'s after the point
    bool percent = false;
};

// Accepts digits, an optional point with digits, and an optional final '%'. Anything left over, or
// a pattern without a single '0' or '#', gives nullopt. "#0.0#" yields minInt 1, minFrac 1 and
// maxFrac 2.
std::optional<Pattern> ParsePattern(std::string_view f) {
    Pattern p;
    size_t i = 0;
    bool any = false;
    for (; i < f.size() && (f[i] == '#' || f[i] == '0'); ++i) {
        any = true;
        if (f[i] == '0') ++p.minInt;
    }
    if (i < f.size() && f[i] == '.') {
        ++i;
        // Once a '#' is seen, later '0's no longer force a decimal: "0.#0" has minFrac 0 and
        // maxFrac 2.
        bool optional = false;
        for (; i < f.size() && (f[i] == '#' || f[i] == '0'); ++i) {
            any = true;
            ++p.maxFrac;
            if (f[i] == '0' && !optional)
                ++p.minFrac;
            else
                optional = true;
        }
    }
    if (i < f.size() && f[i] == '%') {
        p.percent = true;
        ++i;
    }
    if (!any || i != f.size()) return std::nullopt;
    return p;
}

// Custom() into `out` when it fits in `cap` (like snprintf); returns the full
// length. On the stack: gold is written on every payment and amounts on
// every refresh, and neither may cost an allocation.
template <class F>
size_t CustomInto(char* out, size_t cap, F value, const Pattern& p, int precision) {
    // Decimal digits of |value|: value = 0.d1d2.. x 10^scale.
    char sci[64];
    // The value must be finite: the copy loop below runs up to the 'e', which the text of an
    // infinity or NaN lacks. Both callers test this first.
    const std::to_chars_result r =
        eng::ToCharsScientific(sci, sci + sizeof sci, std::fabs(value), precision - 1);
    // One spare place in front for a carry out of the first digit.
    char digits[72];
    // d starts one place in, so that a carry can step back to digits[0].
    char* d = digits + 1;
    int n = 0;
    const char* e = sci;
    for (; *e != 'e'; ++e)
        if (*e != '.') d[n++] = *e;
    int exp = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, exp);
    int scale = exp + 1;
    bool zero = true;
    for (int i = 0; i < n; ++i) zero = zero && d[i] == '0';
    // Multiplying by 100 only moves the point, so no floating-point error is added: 0.256 with
    // "0%" goes from scale 0 to 2 and prints "26%".
    if (p.percent) scale += 2;
    // Round half away from zero at the last kept decimal.
    const int keep = scale + p.maxFrac;
    // A negative keep means the first digit lies beyond the place that decides rounding, so the
    // value is under half a unit: 0.04 with "0" has scale -1 and becomes 0. At keep 0 that first
    // digit still decides, and 0.6 rounds up to 1.
    if (zero || keep < 0) {
        n = 0;
    } else if (keep < n) {
        const bool up = d[keep] >= '5';
        n = keep;
        if (up) {
            int i = keep - 1;
            // Nines turn to zeros until a digit can take the carry. 9.96 with "0.0" keeps "99",
            // both roll over, and the branch below puts a '1' in front: "100" with scale 2,
            // printed as "10.0".
            for (; i >= 0 && d[i] == '9'; --i) d[i] = '0';
            if (i >= 0) {
                ++d[i];
            } else {
                --d;
                d[0] = '1';
                ++n;
                ++scale;
            }
        }
    }
    // Tested after rounding so that a negative value which rounds away loses its minus: -0.3 with
    // "0" prints "0".
    bool allZero = true;
    for (int i = 0; i < n; ++i) allZero = allZero && d[i] == '0';
    // Integer digits, then fraction digits, filling with zeros where the
    // precision ran out.
    auto digitAt = [&](int pos) { return pos >= 0 && pos < n ? d[pos] : '0'; };
    // Skips zeros ahead of the first integer digit, so the integer part can be empty: 0.5 with
    // "#.0" prints ".5". The pattern's '0's then restore the zeros it demands, as in "05" for 5
    // with "00".
    int firstInt = 0;
    while (firstInt < scale && digitAt(firstInt) == '0') ++firstInt;
    const int intDigits = std::max(0, scale - firstInt);
    const int pad = std::max(0, p.minInt - intDigits);
    // Trailing zeros are dropped down to minFrac: 1.5 with "0.0##" prints "1.5".
    int fracDigits = p.maxFrac;
    while (fracDigits > p.minFrac && digitAt(scale + fracDigits - 1) == '0') --fracDigits;
    const bool minus = value < 0 && !allZero;
    // The exact length is known before the first character is written, so an output that does not
    // fit is left untouched.
    const size_t size = static_cast<size_t>(minus) + static_cast<size_t>(pad + intDigits) +
                        (fracDigits > 0 ? static_cast<size_t>(fracDigits) + 1 : 0) +
                        static_cast<size_t>(p.percent);
    if (size > cap) return size;
    char* o = out;
    if (minus) *o++ = '-';
    for (int i = 0; i < pad; ++i) *o++ = '0';
    for (int pos = firstInt; pos < scale; ++pos) *o++ = digitAt(pos);
    if (fracDigits > 0) {
        *o++ = '.';
        for (int k = 0; k < fracDigits; ++k) *o++ = digitAt(scale + k);
    }
    if (p.percent) *o++ = '%';
    return size;
}

// `precision` is the count of significant digits for a pattern, and the plain-range limit when the
// pattern is not understood.
template <class F>
std::string Custom(F value, std::string_view format, int precision) {
    std::optional<Pattern> p = ParsePattern(format);
    if (!p) return ShortText(value, precision);
    if (!std::isfinite(value)) return NonFinite(value);
    // The largest double has 309 integer digits, so ordinary patterns fit. A longer result is
    // formatted again into a string of the length just returned.
    char buf[400];
    const size_t n = CustomInto(buf, sizeof buf, value, *p, precision);
    if (n <= sizeof buf) return std::string(buf, n);
    std::string out(n, '\0');
    CustomInto(out.data(), n, value, *p, precision);
    return out;
}

// Text must be wholly consumed, so "12a", a lone "+" and an out-of-range number all give nullopt.
template <class I>
std::optional<I> ParseIntegral(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus and parse as -5.
        if (!text.empty() && text[0] == '-') return std::nullopt;
    }
    I v{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}

// Leading-sign handling matches ParseIntegral; the first character after the sign must be a digit
// or a point, so "-.5" gets through to the conversion.
template <class F>
std::optional<F> ParseFloating(std::string_view text) {
    text = Trim(text);
    std::string_view body = text;
    if (!body.empty() && body[0] == '+') {
        body.remove_prefix(1);
        if (!body.empty() && body[0] == '-') return std::nullopt;
    }
    std::string_view unsignedPart = !body.empty() && body[0] == '-' ? body.substr(1) : body;
    // from_chars also reads "inf" and "nan"; table numbers are finite.
    if (unsignedPart.empty() ||
        !(std::isdigit(static_cast<unsigned char>(unsignedPart[0])) || unsignedPart[0] == '.'))
        return std::nullopt;
    F v{};
    auto r = eng::FromChars(body.data(), body.data() + body.size(), v);
    if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return std::nullopt;
    return v;
}

// For "0,-6:0.0" and 5.25 the format is "0.0", the alignment -6 and the index 0, which appends
// "5.3" and three spaces. A positive alignment pads on the left.
void AppendPlaceholder(std::string& out, std::string_view spec, const std::vector<std::any>& args) {
    // spec = "index[,alignment][:format]"
    std::string_view fmt;
    // The colon is split off first, so a comma inside the format is not taken for an alignment.
    const size_t colon = spec.find(':');
    if (colon != std::string_view::npos) fmt = spec.substr(colon + 1);
    std::string_view head = spec.substr(0, colon);
    int align = 0;
    const size_t comma = head.find(',');
    if (comma != std::string_view::npos) {
        // An alignment that does not parse counts as 0, meaning no padding.
        align = ParseInt(head.substr(comma + 1)).value_or(0);
        head = head.substr(0, comma);
    }
    std::optional<int> index = ParseInt(head);
    if (!index || *index < 0 || *index >= static_cast<int>(args.size())) {
        out += "{" + std::string(spec) + "}";
        return;
    }
    const std::any& a = args[static_cast<size_t>(*index)];
    std::string text;
    // Floats keep their own overload so they are rounded to 7 digits. Ints and longs pass through
    // double and its 15 digits. Other types ignore the format and use Text.
    if (!fmt.empty() && a.type() == typeid(double))
        text = Number(std::any_cast<double>(a), fmt);
    else if (!fmt.empty() && a.type() == typeid(float))
        text = Number(std::any_cast<float>(a), fmt);
    else if (!fmt.empty() && a.type() == typeid(int))
        text = Number(static_cast<double>(std::any_cast<int>(a)), fmt);
    else if (!fmt.empty() && a.type() == typeid(long))
        text = Number(static_cast<double>(std::any_cast<long>(a)), fmt);
    else
        text = Text(a);
    // Width is counted in bytes, so a multi-byte character takes up more than one place.
    const size_t width = static_cast<size_t>(std::abs(align));
    if (text.size() < width) {
        if (align > 0)
            text.insert(0, width - text.size(), ' ');
        else
            text.append(width - text.size(), ' ');
    }
    out += text;
}

}  // namespace

// The result is a view into the caller's text and lives no longer than that text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Scans once from left to right. Argument text goes straight to the output, so braces inside an
// argument are not expanded.
std::string Composite(std::string_view format, const std::vector<std::any>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            // A placeholder ends at the first '}', so its format cannot contain one. With no '}'
            // the rest of the string is copied as it stands.
            const size_t close = format.find('}', i + 1);
            if (close == std::string_view::npos) {
                out += format.substr(i);
                break;
            }
            AppendPlaceholder(out, format.substr(i + 1, close - i - 1), args);
            i = close;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// No terminating zero is written. The 15 must match Number(double), or the two would print
// different text for the same value.
size_t NumberTo(std::span<char> out, double value, std::string_view format) {
    std::optional<Pattern> p = ParsePattern(format);
    if (p && std::isfinite(value)) return CustomInto(out.data(), out.size(), value, *p, 15);
    const std::string text = Number(value, format);
    if (text.size() <= out.size()) std::copy(text.begin(), text.end(), out.data());
    return text.size();
}

std::string Number(double value, std::string_view format) {
    return Custom(value, format, 15);
}
// Seven digits hide the binary tail of a float: 0.1f seen as a double is about 0.100000001490116,
// yet prints as 0.1 at this precision.
std::string Number(float value, std::string_view format) {
    return Custom(value, format, 7);
}

// Keeps more than 15 digits when the value needs them: 0.1 + 0.2 gives "0.30000000000000004".
std::string Text(double value) {
    return ShortText(value, 15);
}
std::string Text(float value) {
    return ShortText(value, 7);
}
std::string Text(std::int64_t value) {
    return std::to_string(value);
}

// std::any matches exact types without conversions, so each supported type needs its own line.
// Listing both long and long long covers std::int64_t whichever of them the platform uses. An
// empty any gives empty text.
std::string Text(const std::any& a) {
    if (!a.has_value()) return "";
    const std::type_info& t = a.type();
    if (t == typeid(std::string)) return std::any_cast<const std::string&>(a);
    if (t == typeid(const char*)) return std::any_cast<const char*>(a);
    if (t == typeid(std::string_view)) return std::string(std::any_cast<std::string_view>(a));
    if (t == typeid(int)) return std::to_string(std::any_cast<int>(a));
    if (t == typeid(long)) return std::to_string(std::any_cast<long>(a));
    if (t == typeid(long long)) return std::to_string(std::any_cast<long long>(a));
    if (t == typeid(unsigned)) return std::to_string(std::any_cast<unsigned>(a));
    if (t == typeid(unsigned long)) return std::to_string(std::any_cast<unsigned long>(a));
    if (t == typeid(unsigned long long))
        return std::to_string(std::any_cast<unsigned long long>(a));
    if (t == typeid(short)) return std::to_string(std::any_cast<short>(a));
    if (t == typeid(double)) return Text(std::any_cast<double>(a));
    if (t == typeid(float)) return Text(std::any_cast<float>(a));
    if (t == typeid(bool)) return std::any_cast<bool>(a) ? "True" : "False";
    if (t == typeid(char)) return std::string(1, std::any_cast<char>(a));
    return t.name();
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseIntegral<int>(text);
}
std::optional<std::int64_t> ParseLong(std::string_view text) {
    return ParseIntegral<std::int64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return ParseFloating<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseFloating<double>(text);
}

}  // namespace Format
