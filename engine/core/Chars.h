#pragma once
// Floating-point text as std::to_chars / std::from_chars write and read it.
// Where the standard library has them these forward to it; the browser
// toolchain's libc++ 13 has only the integer forms, and there the portable
// forms below (printf and strtod underneath) give byte-identical results.

#include <charconv>

namespace eng {

// Shortest text that reads back as the same value, fixed or scientific,
// whichever is shorter (fixed on a tie): std::to_chars(first, last, v).
std::to_chars_result ToChars(char* first, char* last, double v);
std::to_chars_result ToChars(char* first, char* last, float v);
// std::to_chars(first, last, v, std::chars_format::scientific), shortest.
std::to_chars_result ToCharsScientific(char* first, char* last, double v);
std::to_chars_result ToCharsScientific(char* first, char* last, float v);
// The same with `precision` digits after the point (up to 500), correctly rounded.
std::to_chars_result ToCharsScientific(char* first, char* last, double v, int precision);
std::to_chars_result ToCharsScientific(char* first, char* last, float v, int precision);
// std::from_chars(first, last, v, std::chars_format::general).
std::from_chars_result FromChars(const char* first, const char* last, double& v);
std::from_chars_result FromChars(const char* first, const char* last, float& v);

// The portable forms, built everywhere so that they can be checked against
// the library's.
namespace portable {
std::to_chars_result ToChars(char* first, char* last, double v);
std::to_chars_result ToChars(char* first, char* last, float v);
std::to_chars_result ToCharsScientific(char* first, char* last, double v);
std::to_chars_result ToCharsScientific(char* first, char* last, float v);
std::to_chars_result ToCharsScientific(char* first, char* last, double v, int precision);
std::to_chars_result ToCharsScientific(char* first, char* last, float v, int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& v);
std::from_chars_result FromChars(const char* first, const char* last, float& v);
}  // namespace portable

}  // namespace eng
