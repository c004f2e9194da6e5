#pragma once
// The one place where numbers become text and text becomes numbers.
// Everything here ignores the process locale: a point is the decimal
// separator, there is no digit grouping, and parsing accepts exactly what
// the formatting writes (plus a sign and surrounding white space).
//
// Numeric formats understood by Number():
//   "0", "#0", "00"       whole number, rounded half away from zero
//   "#0.0", "0.00", ...   fixed decimals (a '#' after the point drops a zero)
//   "0%", "0.0%"          value x 100 followed by '%'
// Doubles are rounded to 15 significant digits first and floats to 7, and
// digits past those are written as zeros: 1.7797162206578303E+308 with "0"
// is "177971622065783" followed by 294 zeros.

#include <any>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Format {

// Composite format: "{0}_{1}", "{0:#0.00}", "{{" and "}}" for braces.
// Arguments are shown with Text(); a placeholder without an argument is
// kept as written.
std::string Composite(std::string_view format, const std::vector<std::any>& args);

template <class... A>
std::string Str(std::string_view format, const A&... args) {
    return Composite(format, std::vector<std::any>{std::any(args)...});
}

// Custom numeric format (see above). An unsupported pattern falls back to Text().
std::string Number(double value, std::string_view format);
std::string Number(float value, std::string_view format);
// Number() of a double into `out`, like snprintf: the text's full length is
// returned and the text written only when it fits. Never allocates for a
// supported pattern and a finite value.
size_t NumberTo(std::span<char> out, double value, std::string_view format);

// Default text of a number: the shortest text that reads back to the same
// value, with an exponent ("1E+15", "1E-05") outside the plain range.
std::string Text(double value);
std::string Text(float value);
std::string Text(std::int64_t value);
inline std::string Text(int value) {
    return Text(static_cast<std::int64_t>(value));
}
// Text of a boxed argument (ints, floats, doubles, strings, bools); other
// types show as their type name.
std::string Text(const std::any& value);

// Parsers: optional sign, decimal digits, surrounding white space. Anything
// else (also overflow) yields nullopt.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
// Decimal point and exponent allowed; no infinities or NaN.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// White space as the tables understand it (space, tab, CR, LF, VT, FF).
std::string_view Trim(std::string_view text);

}  // namespace Format
