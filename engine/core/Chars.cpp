/*
 * Converts floating-point numbers to and from text without terminators, with the results and error
 * codes of std::to_chars and std::from_chars. The portable namespace does it with snprintf, strtof
 * and strtod, and is compiled everywhere; the outer functions forward to the standard library
 * where it announces support and to portable otherwise. Writing tries growing digit counts until
 * the text reads back as the same value, then lays the digits out as fixed or scientific. Reading
 * first scans the range for the longest valid number and hands just that part to the C library.
 * Output is built in a local buffer and copied only if it fits.
 */
#include "engine/core/Chars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <version>

// libstdc++ and current libc++ announce the floating-point forms.
#if defined(__cpp_lib_to_chars)
#define COWBELL_LIBRARY_CHARS 1
#else
// The outer functions then use the portable versions.
#define COWBELL_LIBRARY_CHARS 0
#endif

namespace eng {
namespace portable {
namespace {

// Decimal digits of a finite |v| > 0 rounded to `count` significant digits;
// returns the exponent of the first digit.
int DecimalDigits(double v, int count, char* digits) {
    // For 123.4 and count 4 the text is "1.234e+02": the digits become "1234", with no terminator,
    // and the result is 2. With count 1 there is no point to skip.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", count - 1, v);
    int n = 0;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    return std::atoi(p + 1);
}

// A float is parsed by strtof directly; going through double would round twice and could land on a
// neighbouring float.
template <class F>
F ReadBack(const char* text) {
    if constexpr (sizeof(F) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// Rebuilds the number as text, "1234" with exponent 2 becoming "1.234e2", and compares exactly. A
// single digit gives "5.e2", which strtod also accepts.
template <class F>
bool RoundTrips(const char* digits, int n, int exp, F v) {
    char buf[64];
    char* o = buf;
    *o++ = digits[0];
    *o++ = '.';
    std::memcpy(o, digits + 1, size_t(n - 1));
    o += n - 1;
    std::snprintf(o, sizeof buf - size_t(o - buf), "e%d", exp);
    return ReadBack<F>(buf) == v;
}

// The next or previous number of `n` digits; false when it leaves n digits.
bool Step(char* digits, int n, int& exp, int dir) {
    // The carry or borrow runs from the last digit: up, "199" becomes "200"; down, "200" becomes
    // "199". Going down from "100" first gives "099", which is turned into "999" with the exponent
    // lowered. A lone "1" has no step down.
    int i = n - 1;
    if (dir > 0) {
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) {
            digits[0] = '1';  // 99..9 + 1 = 10..0, one place up
            ++exp;
            return true;
        }
        ++digits[i];
    } else {
        while (i >= 0 && digits[i] == '0') digits[i--] = '9';
        if (i < 0 || (i == 0 && digits[0] == '1' && n == 1)) return false;
        --digits[i];
        if (digits[0] == '0') {
            // 10..0 - 1 = 99..9, one place down
            for (int k = 0; k < n; ++k) digits[k] = '9';
            --exp;
        }
    }
    return true;
}

// The shortest digits that read back as v (> 0, finite) and, among those,
// the nearest to it: `n` digits in `digits`, returns the exponent.
template <class F>
int ShortestDigits(F v, char* digits, int& n) {
    // 9 digits for a float and 17 for a double are enough to identify any value, so the loop tests
    // only shorter counts and the last one needs no check.
    const int most = sizeof(F) == sizeof(float) ? 9 : 17;
    for (n = 1; n < most; ++n) {
        int exp = DecimalDigits(double(v), n, digits);
        if (RoundTrips(digits, n, exp, v)) return exp;
        // Where the value sits on a power of two its interval is lopsided:
        // a neighbour of the nearest may read back when the nearest does not.
        char up[32], down[32];
        // Each neighbour has its own exponent, because a step can cross a power of ten.
        int upExp = exp, downExp = exp;
        std::memcpy(up, digits, size_t(n));
        std::memcpy(down, digits, size_t(n));
        const bool upOk = Step(up, n, upExp, +1) && RoundTrips(up, n, upExp, v);
        const bool downOk = Step(down, n, downExp, -1) && RoundTrips(down, n, downExp, v);
        if (upOk || downOk) {
            // The lower neighbour is taken whenever it reads back, otherwise the upper one; its
            // digits and exponent must be returned together.
            const bool takeUp = upOk && !downOk;
            std::memcpy(digits, takeUp || !downOk ? up : down, size_t(n));
            return takeUp || !downOk ? upExp : downExp;
        }
    }
    n = most;
    return DecimalDigits(double(v), n, digits);
}

// All or nothing: if the text does not fit, the output is left untouched and the error carries
// `last`, as with std::to_chars. No terminating zero is written.
std::to_chars_result Put(char* first, char* last, const char* text, size_t len) {
    if (size_t(last - first) < len) return {last, std::errc::value_too_large};
    std::memcpy(first, text, len);
    return {first + len, std::errc()};
}

// "inf", "nan", "0e+00", "0": what the library writes for values with no digits.
template <class F>
bool Special(F v, bool scientific, char* buf, size_t& len) {
    const char* body = nullptr;
    if (std::isnan(v))
        body = "nan";
    else if (std::isinf(v))
        body = "inf";
    else if (v == 0)
        body = scientific ? "0e+00" : "0";
    else
        return false;
    len = 0;
    // signbit also sees the sign of negative zero and of a NaN, which v < 0 would miss, so -0.0
    // gives "-0".
    if (std::signbit(v)) buf[len++] = '-';
    len += size_t(std::snprintf(buf + len, 16, "%s", body));
    return true;
}

// At least two exponent digits, as in printf: 5 gives "e+05", -7 gives "e-07" and 123 gives
// "e+123".
void PutExponent(char* buf, size_t& len, int exp) {
    len += size_t(std::snprintf(buf + len, 8, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp)));
}

// 1234 gives "1.234e+03"; a single digit gets no point, so 100000 gives "1e+05".
template <class F>
std::to_chars_result Scientific(char* first, char* last, F v) {
    char buf[64];
    size_t len = 0;
    if (!Special(v, true, buf, len)) {
        if (v < 0) buf[len++] = '-';
        char digits[32];
        int n = 0;
        const int exp = ShortestDigits(std::fabs(v), digits, n);
        buf[len++] = digits[0];
        if (n > 1) {
            buf[len++] = '.';
            std::memcpy(buf + len, digits + 1, size_t(n - 1));
            len += size_t(n - 1);
        }
        PutExponent(buf, len, exp);
    }
    return Put(first, last, buf, len);
}

// Takes the shorter of the fixed and scientific forms, and fixed on a tie. 10000 is 5 characters
// either way and stays "10000", while 100000 would need 6 against the 5 of "1e+05".
template <class F>
std::to_chars_result Plain(char* first, char* last, F v) {
    char buf[400];
    size_t len = 0;
    if (Special(v, false, buf, len)) return Put(first, last, buf, len);
    char digits[32];
    int n = 0;
    const int exp = ShortestDigits(std::fabs(v), digits, n);
    const size_t sign = v < 0 ? 1 : 0;
    // Sign, digits, point if there is more than one digit, then "e" with its sign, and two or
    // three exponent digits.
    const size_t sciLen = sign + size_t(n) + (n > 1 ? 1 : 0) + 2 + (std::abs(exp) >= 100 ? 3 : 2);
    // For 0.001 the exponent is -3, so "0.", two zeros and one digit make 5, a tie with "1e-03".
    // For 123.45 it is five digits and a point, 6 in all.
    const size_t fixedLen =
        sign + (exp >= 0 ? size_t(exp + 1 >= n ? exp + 1 : n + 1) : size_t(2 + (-exp - 1) + n));
    if (sciLen < fixedLen) return Scientific(first, last, v);
    if (sign) buf[len++] = '-';
    if (exp < 0) {
        buf[len++] = '0';
        buf[len++] = '.';
        // The zeros between the point and the first digit: exponent -3 needs two.
        for (int k = 0; k < -exp - 1; ++k) buf[len++] = '0';
        std::memcpy(buf + len, digits, size_t(n));
        len += size_t(n);
    } else if (exp + 1 >= n) {
        // A whole number as long as its shortest digits padded with zeros, and
        // nearer: the library writes its exact digits.
        len += size_t(std::snprintf(buf + len, sizeof buf - len, "%.0f", std::fabs(double(v))));
    } else {
        // With "12345" and exponent 2, the point goes in before index 3, giving "123.45".
        for (int k = 0; k <= exp || k < n; ++k) {
            if (k == exp + 1) buf[len++] = '.';
            buf[len++] = k < n ? digits[k] : '0';
        }
    }
    return Put(first, last, buf, len);
}

// Unlike the shortest forms, this writes exactly `precision` digits after the point: 1250 with 2
// gives "1.25e+03".
template <class F>
std::to_chars_result Precise(char* first, char* last, F v, int precision) {
    if (!std::isfinite(v)) {
        const char* t = std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : v < 0 ? "-inf" : "inf";
        return Put(first, last, t, std::strlen(t));
    }
    // printf's %e is what the standard defines this form by. On the stack:
    // amounts are written with it on every payment.
    char buf[512];
    // Widening a float to double is exact, so one format serves both types.
    const int len = std::snprintf(buf, sizeof buf, "%.*e", precision, double(v));
    // snprintf returns the length it needed, so a value at or above the buffer size means the text
    // was cut. Sign, first digit, point and exponent take at most 8 characters, so precisions up
    // to 503 fit.
    if (len < 0 || size_t(len) >= sizeof buf) return {last, std::errc::value_too_large};
    return Put(first, last, buf, size_t(len));
}

// Setting bit 0x20 lowers ASCII letters, so `word` must be in lower case. The check against `last`
// comes before each read because the input need not be terminated.
bool NoCaseStarts(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// Accepts a leading minus but no plus and no leading spaces. `v` is written only on success.
template <class F>
std::from_chars_result Read(const char* first, const char* last, F& v) {
    const char* p = first;
    const bool minus = p != last && *p == '-';
    if (minus) ++p;
    const char* body = p;
    if (NoCaseStarts(p, last, "inf") || NoCaseStarts(p, last, "nan")) {
        const bool nan = (*p | 0x20) == 'n';
        p += 3;
        // "infinity" is taken whole, but "infinite" stops after "inf".
        if (!nan && NoCaseStarts(p, last, "inity")) p += 5;
        // A bracketed part such as "nan(12)" is consumed but not used; without the closing
        // bracket, reading stops after "nan".
        if (nan && p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        const F inf = F(INFINITY), qnan = F(NAN);
        v = nan ? (minus ? -qnan : qnan) : (minus ? -inf : inf);
        return {p, std::errc()};
    }
    // The flags span the digits on both sides of the point, so ".5" and "5." are numbers and "."
    // is not.
    bool anyDigit = false, nonZero = false;
    auto digitsAt = [&](const char*& q) {
        while (q != last && *q >= '0' && *q <= '9') {
            anyDigit = true;
            nonZero = nonZero || *q != '0';
            ++q;
        }
    };
    digitsAt(p);
    if (p != last && *p == '.') {
        ++p;
        digitsAt(p);
    }
    // Returns `first`, not `p`, so a lone "-" counts as nothing consumed.
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        // The exponent counts only if a digit follows: "1e+" is read as 1 and the result points at
        // the "e".
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && *q >= '0' && *q <= '9') {
            while (q != last && *q >= '0' && *q <= '9') ++q;
            p = q;
        }
    }
    // strtof and strtod need a terminated string. The copy holds only what was scanned, so "0x10"
    // is read as 0 instead of as hexadecimal.
    const std::string text(minus ? body - 1 : body, p);
    const F r = ReadBack<F>(text.c_str());
    // nonZero tells a real zero such as "0e-999" from an underflow such as "1e-999". An
    // out-of-range number is still consumed: the pointer is past it.
    if (std::isinf(r) || (r == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    v = r;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double v) {
    return Plain(first, last, v);
}
// Float needs its own overload: 0.1f gives "0.1", but widened to double first it would give
// "0.10000000149011612".
std::to_chars_result ToChars(char* first, char* last, float v) {
    return Plain(first, last, v);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double v) {
    return Scientific(first, last, v);
}
std::to_chars_result ToCharsScientific(char* first, char* last, float v) {
    return Scientific(first, last, v);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double v, int precision) {
    return Precise(first, last, v, precision);
}
std::to_chars_result ToCharsScientific(char* first, char* last, float v, int precision) {
    return Precise(first, last, v, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& v) {
    return Read(first, last, v);
}
std::from_chars_result FromChars(const char* first, const char* last, float& v) {
    return Read(first, last, v);
}

}  // namespace portable

#if COWBELL_LIBRARY_CHARS
std::to_chars_result ToChars(char* first, char* last, double v) {
    return std::to_chars(first, last, v);
}
std::to_chars_result ToChars(char* first, char* last, float v) {
    return std::to_chars(first, last, v);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double v) {
    return std::to_chars(first, last, v, std::chars_format::scientific);
}
std::to_chars_result ToCharsScientific(char* first, char* last, float v) {
    return std::to_chars(first, last, v, std::chars_format::scientific);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double v, int precision) {
    return std::to_chars(first, last, v, std::chars_format::scientific, precision);
}
std::to_chars_result ToCharsScientific(char* first, char* last, float v, int precision) {
    return std::to_chars(first, last, v, std::chars_format::scientific, precision);
}
// The general format takes numbers with or without an exponent, as Read does.
std::from_chars_result FromChars(const char* first, const char* last, double& v) {
    return std::from_chars(first, last, v, std::chars_format::general);
}
std::from_chars_result FromChars(const char* first, const char* last, float& v) {
    return std::from_chars(first, last, v, std::chars_format::general);
}
#else
std::to_chars_result ToChars(char* first, char* last, double v) {
    return portable::ToChars(first, last, v);
}
std::to_chars_result ToChars(char* first, char* last, float v) {
    return portable::ToChars(first, last, v);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double v) {
    return portable::ToCharsScientific(first, last, v);
}
std::to_chars_result ToCharsScientific(char* first, char* last, float v) {
    return portable::ToCharsScientific(first, last, v);
}
std::to_chars_result ToCharsScientific(char* first, char* last, double v, int precision) {
    return portable::ToCharsScientific(first, last, v, precision);
}
std::to_chars_result ToCharsScientific(char* first, char* last, float v, int precision) {
    return portable::ToCharsScientific(first, last, v, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& v) {
    return portable::FromChars(first, last, v);
}
std::from_chars_result FromChars(const char* first, const char* last, float& v) {
    return portable::FromChars(first, last, v);
}
#endif

}  // namespace eng
