// The portable number texts must match the library's byte for byte: the
// browser build writes every amount and every stored number with them.
#include "engine/core/Chars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

// Produces the reference text. Precision counts only in scientific form, where a negative value
// asks for the shortest text that reads back to the same number. Without a format, to_chars itself
// picks the shorter of plain and exponent notation.
template <class F>
std::string Library(F v, int precision, bool scientific) {
    char buf[512];
    std::to_chars_result r =
        !scientific ? std::to_chars(buf, buf + sizeof buf, v)
        : precision < 0
            ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific)
            : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision);
    // to_chars writes no terminating zero, so the returned end pointer sets the length.
    return std::string(buf, r.ptr);
}

// Must choose its overload by the same conditions as Library, or the two texts would answer
// different questions.
template <class F>
std::string Portable(F v, int precision, bool scientific) {
    char buf[512];
    std::to_chars_result r =
        !scientific     ? eng::portable::ToChars(buf, buf + sizeof buf, v)
        : precision < 0 ? eng::portable::ToCharsScientific(buf, buf + sizeof buf, v)
                        : eng::portable::ToCharsScientific(buf, buf + sizeof buf, v, precision);
    return std::string(buf, r.ptr);
}

// Every form the game uses, for one value.
template <class F>
void ExpectSameTexts(F v) {
    // On failure the raw bits are printed, since the decimal text is the very thing in doubt. A
    // failed ASSERT leaves only this helper, so the caller goes on to its next value.
    for (bool scientific : {false, true})
        ASSERT_EQ(Portable(v, -1, scientific), Library(v, -1, scientific))
            << "value bits "
            << std::bit_cast<std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>>(v)
            << (scientific ? " scientific" : " plain");
    for (int precision : {0, 2, 5, 14, 16})
        ASSERT_EQ(Portable(v, precision, true), Library(v, precision, true)) << precision;
    // And each text reads back the same way.
    const std::string text = Library(v, -1, false);
    // Both readers get the library's text, so a fault in the portable writer cannot hide or cause
    // one in the reader.
    F a{}, b{};
    auto ra = std::from_chars(text.data(), text.data() + text.size(), a);
    auto rb = eng::portable::FromChars(text.data(), text.data() + text.size(), b);
    ASSERT_EQ(ra.ec, rb.ec) << text;
    ASSERT_EQ(ra.ptr, rb.ptr) << text;
    if (!std::isnan(a)) {
        ASSERT_EQ(a, b) << text;
    }
}

template <class F>
void EdgeValues() {
    using L = std::numeric_limits<F>;
    for (F v :
         {F(0),         -F(0),       F(1),         F(-1),         F(0.1),        F(0.5),
          F(9.5),       F(99.5),     F(999.5),     F(1e15),       F(1e16),       F(123456789),
          F(1234567.0), F(0.001),    F(1e-5),      F(1e-7),       L::min(),      L::denorm_min(),
          L::max(),     L::lowest(), L::epsilon(), L::infinity(), -L::infinity()})
        ExpectSameTexts(v);
    // Powers of two sit where the round-trip interval is lopsided.
    for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) {
        ExpectSameTexts(std::ldexp(F(1), e));
        // The neighbour just below each power, where the spacing between values changes for normal
        // numbers.
        ExpectSameTexts(std::nextafter(std::ldexp(F(1), e), F(0)));
    }
}

TEST(Chars, PortableTextsMatchTheLibraryOnEdgeValues) {
    EdgeValues<double>();
    EdgeValues<float>();
}

TEST(Chars, PortableTextsMatchTheLibraryOnRandomValues) {
    // The fixed seed repeats the same sequence of raw draws on each run.
    std::mt19937_64 rng(20261223);
    for (int i = 0; i < 8000; ++i) {
        // Any bit pattern, and amounts as the game makes them.
        const double bits = std::bit_cast<double>(rng());
        // Random bits can form NaN or infinity; those are skipped here, and infinity is among the
        // edge values.
        if (std::isfinite(bits)) ExpectSameTexts(bits);
        const float fbits = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        if (std::isfinite(fbits)) ExpectSameTexts(fbits);
        // Shifting by 11 leaves 53 bits, which a double holds exactly. Scaling down by up to 2^39
        // and up by up to 10^29, then flooring, gives whole amounts of very different sizes.
        const double amount = std::floor(std::ldexp(double(rng() >> 11), -int(rng() % 40)) *
                                         std::pow(10.0, double(rng() % 30)));
        ExpectSameTexts(amount);
        // Two-decimal amounts from 0 to 999.99.
        ExpectSameTexts(double(rng() % 100000) / 100.0);
    }
}

TEST(Chars, PortableReadingMatchesTheLibraryOnBadAndOddTexts) {
    for (std::string text : {"",          "-",
                             ".",         "-.",
                             "1e",        "1e+",
                             "1e-x",      ".5",
                             "-.5",       "1.",
                             "5.e3",      "abc",
                             " 1",        "+1",
                             "0x10",      "1e400",
                             "-1e400",    "1e-400",
                             "4e-320",    "inf",
                             "-Infinity", "nan",
                             "nan(123)",  "00012.50e-1x",
                             "1,5",       "123456789012345678901234567890"}) {
        // Both start at 42, so when a text is refused and the value is left alone, the two still
        // compare equal.
        double a = 42, b = 42;
        auto ra = std::from_chars(text.data(), text.data() + text.size(), a);
        auto rb = eng::portable::FromChars(text.data(), text.data() + text.size(), b);
        EXPECT_EQ(ra.ec, rb.ec) << '"' << text << '"';
        // How far reading got matters as much as the value: "1e+" yields 1 and stops after one
        // character, and "00012.50e-1x" yields 1.25 and stops before the x.
        EXPECT_EQ(ra.ptr - text.data(), rb.ptr - text.data()) << '"' << text << '"';
        if (!std::isnan(a)) {
            EXPECT_EQ(a, b) << '"' << text << '"';
        }
    }
}

TEST(Chars, ATooSmallBufferIsReportedAndNothingPastItIsWritten) {
    char buf[8] = "xxxxxxx";
    // The number needs nine characters and gets three. The x at index 3 is the first byte beyond
    // the allowed range, so it must survive.
    auto r = eng::portable::ToChars(buf, buf + 3, 123456.75);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + 3);
    EXPECT_EQ(buf[3], 'x');
}

}  // namespace
