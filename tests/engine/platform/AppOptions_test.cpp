/*
 * Feeds command lines to ParseAppOptions and checks both what it returns, nullopt for success or
 * the message to print, and what it leaves in AppOptions. Refused lines form a table run as a
 * parameterised suite, comparing whole messages; plain tests cover accepted values and the
 * escaping done by OneLine.
 */
#include "engine/platform/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// No program name goes in front: argv[0] is already the first option, and argc alone marks the
// end.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, AppOptions& o,
                                     const std::vector<ProgramOption>& own = {}) {
    // Holds pointers into the strings of args, which must stay alive and unmodified until the
    // parse returns.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return ParseAppOptions(static_cast<int>(argv.size()), argv.data(), o, own);
}

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    std::string error;  // the whole message, as the program prints it
};

class BadOption : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOption, IsRefusedInOneLine) {
    const BadCase& c = GetParam();
    // This handler refuses any value and repeats it raw, so the program_option case shows that
    // messages from a program's own options are escaped too.
    const std::vector<ProgramOption> own = {{"--ads", [](const std::string& v) {
                                                 return std::optional<std::string>(
                                                     "bad value for --ads: " + v);
                                             }}};
    AppOptions o;
    const auto error = ParseArgs(c.args, o, own);
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(*error, c.error) << c.name;
    // Guards the table as well: a raw newline in an expected message would pass the comparison
    // above.
    EXPECT_EQ(error->find('\n'), std::string::npos) << c.name;
    EXPECT_EQ(o.seconds, -1.0) << c.name;  // nothing half-applied
}

// Expected texts double the backslash: the input 1, newline, 2 must come back as the four
// characters 1\n2. 1e999 is refused because it exceeds the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    AppOptions, BadOption,
    ::testing::Values(
        // Parsed as numbers, but a run of either never ends.
        BadCase{"nan", {"--seconds", "nan"}, "bad value for --seconds: nan"},
        BadCase{"NaN", {"--seconds", "NaN"}, "bad value for --seconds: NaN"},
        BadCase{"inf", {"--seconds", "inf"}, "bad value for --seconds: inf"},
        BadCase{"infinity", {"--seconds", "infinity"}, "bad value for --seconds: infinity"},
        BadCase{"after_inf", {"--after", "inf"}, "bad value for --after: inf"},
        BadCase{"negative_inf", {"--seconds", "-inf"}, "bad value for --seconds: -inf"},
        BadCase{"overflowing", {"--seconds", "1e999"}, "bad value for --seconds: 1e999"},
        BadCase{"negative", {"--seconds", "-1"}, "bad value for --seconds: -1"},
        BadCase{"empty", {"--seconds", ""}, "bad value for --seconds: "},
        BadCase{"newline_in_number", {"--seconds", "1\n2"}, "bad value for --seconds: 1\\n2"},
        BadCase{"newline_in_size", {"--size", "4x\n4"}, "bad value for --size (want WxH): 4x\\n4"},
        BadCase{"newline_in_flag", {"--sec\nonds", "1"}, "unknown option --sec\\nonds"},
        BadCase{
            "carriage_return_and_tab", {"--seconds", "1\r\t"}, "bad value for --seconds: 1\\r\\t"},
        BadCase{"escape_character", {"--seconds", "\x1b[2J"}, "bad value for --seconds: \\x1b[2J"},
        BadCase{"program_option", {"--ads", "a\nb"}, "bad value for --ads: a\\nb"},
        BadCase{"missing_value", {"--seconds"}, "missing value for --seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AppOptions, FiniteSecondsAreTaken) {
    AppOptions o;
    EXPECT_EQ(ParseArgs({"--seconds", "1e6", "--after", "0"}, o), std::nullopt);
    EXPECT_EQ(o.seconds, 1e6);
    EXPECT_EQ(o.after, 0.0);
}

TEST(AppOptions, OneLineKeepsPrintableTextAsItIs) {
    EXPECT_EQ(OneLine("ok: /tmp/a b/Ω"), "ok: /tmp/a b/Ω");
    // The explicit length 3 keeps the zero byte and the b after it; built from the bare literal,
    // the string would end at a.
    EXPECT_EQ(OneLine(std::string("a\0b", 3)), "a\\x00b");
    EXPECT_EQ(OneLine("del\x7f"), "del\\x7f");
}

}  // namespace
}  // namespace eng
