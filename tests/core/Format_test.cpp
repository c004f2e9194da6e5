/*
 * Pins down, digit by digit, the text that numbers turn into and the values that text parses to:
 * custom formats, default text, placeholders, parsing and independence from the locale. Custom
 * formats work in two steps, first to 15 significant digits for a double or 7 for a float, then to
 * the decimals of the format. Most checks stand alone, but the last test swaps the process-wide
 * locale and has to put it back.
 */
#include "core/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <string>

namespace {

struct NumberCase {
    double value;
    const char* format;
    const char* expected;
};

const NumberCase kNumberCases[] = {
    {999.4, "#0", "999"},
    {999.5, "#0", "1000"},
    {2.5, "0", "3"},
    {3.5, "0", "4"},
    {-2.5, "0", "-3"},
    {-0.4, "#0", "0"},  // no "-0"
    {0.0, "#0.00", "0.00"},
    {1.5, "#0.00", "1.50"},
    {12.34, "#0.0", "12.3"},
    {12.35, "#0.0", "12.4"},  // 15 digits first: 12.3500000000000 rounds up
    {1.005, "#0.00", "1.01"},
    {0.06, "#0.0", "0.1"},
    {0.004, "#0.0", "0.0"},
    {9.999, "#0.00", "10.00"},
    {7, "00", "07"},
    {1.25, "0.##", "1.25"},
    {1.2, "0.##", "1.2"},
    {1.0, "0.##", "1"},
    {0.15, "0%", "15%"},
    {0.125, "0.0%", "12.5%"},
    {-5000, "#0", "-5000"},
    {1e15, "0", "1000000000000000"},
    {123456789012345678.0, "0", "123456789012346000"},
};

// The first step decides cases such as 1.005, which is stored slightly below that value: at 15
// digits it is 1.005 again, and the half rounds up to 1.01. It also turns the digits past the
// fifteenth into zeros, as in the last row.
TEST(FormatNumber, CustomFormatsRoundHalfAwayOnFifteenDigits) {
    for (const NumberCase& c : kNumberCases) {
        EXPECT_EQ(Format::Number(c.value, c.format), c.expected) << c.value << " " << c.format;
    }
}

TEST(FormatNumber, GoldCapWrittenOutInFull) {
    // The factor is a float widened to double, about 0.9900000095, and that shows in the digits: a
    // double 0.99 would give 17797162035 at the start, not 17797162206.
    const double cap = std::numeric_limits<double>::max() * static_cast<double>(0.99f);
    EXPECT_EQ(Format::Number(cap, "0"), "177971622065783" + std::string(294, '0'));
    EXPECT_EQ(Format::Number(std::numeric_limits<double>::max(), "0"),
              "179769313486232" + std::string(294, '0'));
}

TEST(FormatNumber, FloatsUseSevenDigits) {
    // 0.15f is 0.1500000059604645: seven digits make it exactly 15 %.
    EXPECT_EQ(Format::Number(0.15f, "0%"), "15%");
    // The float product may be off in its last bit; seven digits hide that.
    EXPECT_EQ(Format::Number(3 * 0.05f, "0%"), "15%");
    EXPECT_EQ(Format::Number(0.25f, "0%"), "25%");
    // A float cannot hold 16777217 and stores 16777216; seven digits round that to 16777220.
    EXPECT_EQ(Format::Number(16777217.0f, "0"), "16777220");
}

TEST(FormatNumber, NonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // The format plays no part for non-finite values: they give the infinity sign, with a minus if
    // negative, or NaN.
    EXPECT_EQ(Format::Number(inf, "#0"), "\u221E");
    EXPECT_EQ(Format::Number(-inf, "#0"), "-\u221E");
    EXPECT_EQ(Format::Number(std::nan(""), "#0.00"), "NaN");
}

struct TextCase {
    double value;
    const char* expected;
};

TEST(FormatText, DefaultDoubleText) {
    // The exponent form depends on the digits as well as the size: 1e15 becomes 1E+15, but the
    // larger 1234567890123456 is written out because it needs all its digits. On the small side
    // 0.0001 stays plain and 0.00001 becomes 1E-05.
    const TextCase cases[] = {
        {0, "0"},
        {2, "2"},
        {-60, "-60"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1234567890123456.0, "1234567890123456"},
        {1.7976931348623157E+308, "1.7976931348623157E+308"},
        {123.456, "123.456"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(Format::Text(c.value), c.expected) << c.expected;
}

TEST(FormatText, DefaultFloatText) {
    EXPECT_EQ(Format::Text(2.0f), "2");
    EXPECT_EQ(Format::Text(1.5f), "1.5");
    EXPECT_EQ(Format::Text(0.05f), "0.05");
    // Seven digits still fit a float in plain form; 1e7 on the next line already takes the
    // exponent.
    EXPECT_EQ(Format::Text(1234567.0f), "1234567");
    EXPECT_EQ(Format::Text(1e7f), "1E+07");
    EXPECT_EQ(Format::Text(std::numeric_limits<float>::infinity()), "\u221E");
}

TEST(FormatComposite, PlaceholdersAndBraces) {
    EXPECT_EQ(Format::Str("Task_{0}_{1}", 111, std::string("World0")), "Task_111_World0");
    // Arguments may be used in any order and more than once.
    EXPECT_EQ(Format::Str("{1}-{0}-{1}", 1, 2), "2-1-2");
    EXPECT_EQ(Format::Str("{0}:{1}", std::string("01"), std::string("05")), "01:05");
    EXPECT_EQ(Format::Str("x{0}", 1.5f), "x1.5");
    EXPECT_EQ(Format::Str("{0:#0.00}", 2.0), "2.00");
    // A positive width pads on the left and a negative one on the right: 7 in width 4 gets three
    // spaces before it.
    EXPECT_EQ(Format::Str("{0,4}|{1,-3}|", 7, 8), "   7|8  |");
    // Doubled braces stand for one literal brace, so this reads as an open brace, the argument and
    // a closing brace.
    EXPECT_EQ(Format::Str("{{{0}}}", 5), "{5}");
    EXPECT_EQ(Format::Str("{0} {1}", true, "text"), "True text");
    // A placeholder without its argument stays visible instead of failing.
    EXPECT_EQ(Format::Str("{0} of {1}", 3), "3 of {1}");
    EXPECT_EQ(Format::Composite("gift {0}", {}), "gift {0}");
    // A placeholder that is never closed is kept as plain text.
    EXPECT_EQ(Format::Str("open {0", 1), "open {0");
}

TEST(FormatParse, IntegersFloatsAndRejects) {
    EXPECT_EQ(Format::ParseInt("42"), 42);
    EXPECT_EQ(Format::ParseInt(" -7 "), -7);
    EXPECT_EQ(Format::ParseInt("+07"), 7);
    // The whole text must be an integer; a fraction is refused, not cut off.
    EXPECT_EQ(Format::ParseInt("5.0"), std::nullopt);
    EXPECT_EQ(Format::ParseInt("abc"), std::nullopt);
    EXPECT_EQ(Format::ParseInt(""), std::nullopt);
    // A value too large for an int is refused instead of wrapping round.
    EXPECT_EQ(Format::ParseInt("99999999999"), std::nullopt);
    EXPECT_EQ(Format::ParseInt("+-1"), std::nullopt);
    EXPECT_EQ(Format::ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(Format::ParseFloat("-2.25e1"), -22.5f);
    EXPECT_EQ(Format::ParseFloat(".5"), 0.5f);
    EXPECT_EQ(Format::ParseFloat("1,5"), std::nullopt);
    // Words for non-finite values are refused, and so is 1e999 below, which overflows a double.
    EXPECT_EQ(Format::ParseFloat("inf"), std::nullopt);
    EXPECT_EQ(Format::ParseFloat("nan"), std::nullopt);
    EXPECT_EQ(Format::ParseDouble("1.7797162206578303E+308"), 1.7797162206578303E+308);
    EXPECT_EQ(Format::ParseDouble("1e999"), std::nullopt);
}

// A device set to a comma-decimal language must not change a single digit.
// Without de_DE installed, a facet with the same punctuation stands in.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: with this facet a stream would write 1000 as 1.000.
    std::string do_grouping() const override { return "\3"; }
};

std::locale CommaLocale() {
    try {
        return std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        // The locale owns the facet and deletes it with its last copy, so nothing else may.
        return std::locale(std::locale::classic(), new CommaDecimal);
    }
}

TEST(FormatLocale, CommaDecimalLocaleChangesNothing) {
    // The call returns the previous locale, which the last line restores. The checks between are
    // EXPECT, not ASSERT, so a failed one does not leave the test before that line.
    const std::locale before = std::locale::global(CommaLocale());
    EXPECT_EQ(Format::Number(1234.5, "#0.00"), "1234.50");
    EXPECT_EQ(Format::Text(1.5), "1.5");
    EXPECT_EQ(Format::Text(0.05f), "0.05");
    EXPECT_EQ(Format::Str("{0}", 2.5), "2.5");
    EXPECT_EQ(Format::ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(Format::ParseFloat("1,5"), std::nullopt);
    // The dot groups digits in this locale, so a parser that followed it would read one thousand
    // here.
    EXPECT_EQ(Format::ParseInt("1.000"), std::nullopt);
    std::locale::global(before);
}

}  // namespace
