/*
 * Checks how ToolMgr turns values into text and back: amounts in three notations, times, padded
 * counters, colours, interpolation and language names. Amounts depend on two pieces of shared
 * state, the units table in RefUnits and the notation chosen on the ToolMgr singleton. The fixture
 * fills the table before each test and afterwards clears it and returns the notation to Suffix.
 * The tests without the fixture call helpers whose results here need neither. Most are tables of
 * inputs with the exact text expected.
 */
#include "core/ToolMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "data/D2TableMgr.h"
#include "data/RefUnits.h"
#include "engine/log/Log.h"

namespace {

// Gives each test a small units table of four rows, K, M, B and T, which is enough to show what
// happens at its end.
class ToolMgrFormat : public ::testing::Test {
  protected:
    void SetUp() override { LoadUnits("units\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n3\tT\n"); }
    // Both are static or singleton state that outlives the fixture, so a notation left behind
    // would change the amounts in later tests.
    void TearDown() override {
        RefUnits::cacheMap.clear();
        ToolMgr::Instance().notation = NumberNotation::Suffix;
    }

    // Replaces the whole table: the cache is cleared first so rows of an earlier table can't
    // remain, then filled, and only then handed to ToolMgr. A test may call it again with its own
    // table.
    static void LoadUnits(const std::string& text) {
        RefUnits::cacheMap.clear();
        D2TableMgr::LoadByTable(RefUnits::cacheMap,
                                D2TableMgr::LoadTableByText("units", text, 2, 3));
        RefUnits::PlugIntoToolMgr();
    }
    const ToolMgr& tool = ToolMgr::Instance();
};

// getFloat matters for small amounts: 12.34 reads 12.3 with it and 12 without.
struct AmountCase {
    double num;
    bool getFloat;
    const char* expected;
};

const std::vector<AmountCase>& SuffixCases() {
    const double inf = std::numeric_limits<double>::infinity();
    // From 1000 on, the amount is divided by 1000 until it is below 1000, and the number of steps
    // picks the unit. 1234567 takes two steps to 1.234567, is cut to 1.23 and gets M. Whole
    // results lose their decimals, as in 1B, but 1.50K keeps its zero. Negative amounts are not
    // shortened.
    static const std::vector<AmountCase> cases = {
        {0, false, "0"},
        {999, false, "999"},
        {999.4, false, "999"},
        {999.5, false, "1000"},  // rounding happens after the limit test
        {1000, false, "1K"},
        {1500, false, "1.50K"},
        {1050, false, "1.05K"},
        {12345, false, "12.34K"},  // cut, not rounded
        {100000, false, "100K"},
        {999999, false, "999.99K"},
        {1234567, false, "1.23M"},
        {1e9, false, "1B"},
        {-5000, false, "-5000"},
        {12.34, true, "12.3"},
        {12.34, false, "12"},
        // The last row of the table is never reached: 1e12 needs four steps.
        {1e12, false, "1"},
        {2.5e15, false, "2.50"},
        // Halves, and cents that the thousands' divisions leave a hair below
        // a boundary: what the amounts always read.
        {0.5, false, "1"},
        {-2.5, false, "-3"},
        {1150, false, "1.14K"},
        {2900, false, "2.90K"},
        {1150000, false, "1.14M"},
        {999999.999999, false, "999.99K"},
        {1.5e30, false, "1.50"},
        {inf, false, "\u221E"},
        {-inf, false, "-\u221E"},
        {std::nan(""), false, "NaN"},
    };
    return cases;
}

// Sets no notation itself and expects Suffix, which TearDown restores after the tests that choose
// another.
TEST_F(ToolMgrFormat, ACNumCases) {
    for (const AmountCase& c : SuffixCases())
        EXPECT_EQ(tool.ACNum(c.num, c.getFloat, 3), c.expected) << c.num;
}

TEST_F(ToolMgrFormat, ScientificNotationCases) {
    ToolMgr::Instance().notation = NumberNotation::Scientific;
    const double inf = std::numeric_limits<double>::infinity();
    // The amount is first taken to fifteen significant digits and then cut to two decimals. So
    // 1239.9999999999995 becomes 1240 and reads 1.24e3, while 1239.99999999999 already fits in
    // fifteen digits and is cut to 1.23e3.
    const AmountCase cases[] = {
        {0, false, "0"},
        {999, false, "999"},
        {999.5, false, "1000"},  // below the limit amounts are written in full, as with suffixes
        {-5000, false, "-5000"},
        {12.34, true, "12.3"},
        {1000, false, "1e3"},
        {1500, false, "1.50e3"},
        {1050, false, "1.05e3"},
        {1230, false, "1.23e3"},   // 1.23 has no exact binary form: not 1.22e3
        {12345, false, "1.23e4"},  // cut, not rounded
        {19999, false, "1.99e4"},
        {1239.9999999999995, false, "1.24e3"},  // fifteen digits round it up
        {1239.99999999999, false, "1.23e3"},
        {100000, false, "1e5"},
        {999999, false, "9.99e5"},
        {1234567, false, "1.23e6"},
        {1e9, false, "1e9"},
        {1e12, false, "1e12"},  // past the units table the exponent still says it
        {2.5e15, false, "2.50e15"},
        {4.56e100, false, "4.56e100"},
        {std::numeric_limits<double>::max(), false, "1.79e308"},
        {inf, false, "\u221E"},
        {std::nan(""), false, "NaN"},
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(tool.ACNum(c.num, c.getFloat, 3), c.expected) << c.num;
    // The settings' samples, whatever is chosen.
    EXPECT_EQ(tool.ACNumAs(NumberNotation::Suffix, 1234567), "1.23M");
    // ACNumAs takes the notation as an argument, so the one stored on the singleton, Scientific at
    // this point, doesn't affect it.
    EXPECT_EQ(tool.ACNumAs(NumberNotation::Scientific, 1234567), "1.23e6");
}

TEST_F(ToolMgrFormat, EngineeringNotationCases) {
    ToolMgr::Instance().notation = NumberNotation::Engineering;
    const double inf = std::numeric_limits<double>::infinity();
    // The exponent is a multiple of three and three digits are kept in front of it: 12345678 is
    // 12.345678e6 and reads 12.3e6, and 4.56e100 becomes 45.6e99. A whole number drops its
    // decimals, as 12e3 does.
    const AmountCase cases[] = {
        {0, false, "0"},
        {999, false, "999"},
        {999.5, false, "1000"},  // below the limit amounts are written in full
        {-5000, false, "-5000"},
        {1000, false, "1e3"},
        {1500, false, "1.50e3"},
        {1230, false, "1.23e3"},
        {12000, false, "12e3"},
        {12345, false, "12.3e3"},  // cut, not rounded
        {123456, false, "123e3"},
        {999500, false, "999e3"},  // never rounded up into the next thousand
        {999999, false, "999e3"},
        {1234567, false, "1.23e6"},
        {12345678, false, "12.3e6"},
        {120000000, false, "120e6"},
        {1239.9999999999995, false, "1.24e3"},  // fifteen digits round it up
        {1e12, false, "1e12"},
        {4.56e100, false, "45.6e99"},
        {std::numeric_limits<double>::max(), false, "179e306"},
        {inf, false, "\u221E"},
        {std::nan(""), false, "NaN"},
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(tool.ACNum(c.num, c.getFloat, 3), c.expected) << c.num;
    EXPECT_EQ(tool.ACNumAs(NumberNotation::Engineering, 12345678), "12.3e6");
}

// Engineering called directly has no lower limit, unlike ACNum, which writes -5000 in full. Small
// values get negative exponents, 0.5 being 500e-3, and negative ones are cut toward zero, so
// -999999 gives -999e3 and not -1000e3.
TEST(ToolMgrEngineering, NegativeAndSmallAmountsKeepTheirSign) {
    const std::pair<double, const char*> cases[] = {
        {-1234567, "-1.23e6"}, {-12345, "-12.3e3"}, {0.0, "0"},
        {0.00015, "150e-6"},   {0.5, "500e-3"},     {-999999, "-999e3"},
    };
    for (const auto& [num, expected] : cases) EXPECT_EQ(ToolMgr::Engineering(num), expected) << num;
}

// The largest double is about 179.76e306, which is 102 steps of 1000. Step 1 uses row 0, so step
// 102 uses row 101, and 104 rows are enough to name it.
TEST_F(ToolMgrFormat, ACNumReachesTheGoldCapWithTheShippedUnitCount) {
    std::string text = "units\nUnitsID\tPart\n";
    for (int i = 0; i < 104; ++i) text += std::to_string(i) + "\tS" + std::to_string(i) + "\n";
    LoadUnits(text);
    // The factor is a single precision 0.99 widened to double, so it is not quite 0.99.
    const double cap = std::numeric_limits<double>::max() * static_cast<double>(0.99f);
    EXPECT_EQ(tool.ACNum(cap), "177.97S101");
    EXPECT_EQ(tool.ACNum(std::numeric_limits<double>::max()), "179.76S101");
}

// Unlike ACNum, this one rounds: 1.005 gives 1.01 and 123.456 gives 123.5. The unit is chosen
// before the rounding, so 999999 reads 1000K and not 1M.
TEST_F(ToolMgrFormat, ACNumOldRoundsAndDropsZeros) {
    const AmountCase cases[] = {
        {12500, false, "12.5K"},   {12000, false, "12K"},   {1005, false, "1.01K"},
        {123456, false, "123.5K"}, {100040, false, "100K"}, {999999, false, "1000K"},
        {500, false, "500"},
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(tool.ACNum_Old(c.num, c.getFloat, 3), c.expected) << c.num;
}

// The index is a count of steps of 1000: 0 means no unit and 1 is the first row. With four rows
// the last index that gives a unit is 3, so an amount of four steps is written without one.
TEST_F(ToolMgrFormat, GetUnitOutsideTheTableIsEmpty) {
    EXPECT_EQ(tool.GetUnit(0), "");
    EXPECT_EQ(tool.GetUnit(1), "K");
    EXPECT_EQ(tool.GetUnit(3), "B");
    EXPECT_EQ(tool.GetUnit(4), "");
    EXPECT_EQ(tool.GetUnit(-1), "");
}

TEST(ToolMgrTime, GetTimeDescCases) {
    const ToolMgr& tool = ToolMgr::Instance();
    // Seconds are cut, so 59.9 is still 00:59, and minutes don't roll over into hours: 3600 reads
    // 60:00. containZero chooses between 00:00 and the dashes when the time is zero.
    struct Case {
        float seconds;
        bool containZero;
        const char* expected;
    } cases[] = {
        {0, false, "--:--"},
        {0, true, "00:00"},
        {59.9f, true, "00:59"},
        {61, true, "01:01"},
        {600, true, "10:00"},
        {599, true, "09:59"},
        {3600, true, "60:00"},
        {6000, true, "100:00"},
        {5, false, "00:05"},
        // A timer that overshoots by a frame reads as finished, not "00:0-1".
        {-0.5f, true, "00:00"},
        {-61, true, "00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tool.GetTimeDesc(c.seconds, c.containZero), c.expected) << c.seconds;
}

TEST(ToolMgrCounters, CountChangeAndRandomNumbers) {
    const ToolMgr& tool = ToolMgr::Instance();
    // Pads to two digits; 10 and above are already long enough.
    EXPECT_EQ(tool.CountChange(5), "05");
    EXPECT_EQ(tool.CountChange(0), "00");
    EXPECT_EQ(tool.CountChange(10), "10");
    EXPECT_EQ(tool.CountChange(12), "12");
    Random::Seed(7);
    std::set<std::string> seen;
    // Both bounds can be drawn, and the result is padded in the same way. 500 draws over four
    // values are plenty to see each of them.
    for (int i = 0; i < 500; ++i) seen.insert(tool.GenerateRandomNumber(8, 11));
    EXPECT_EQ(seen, (std::set<std::string>{"08", "09", "10", "11"}));
    EXPECT_EQ(tool.GenerateRandomNumber(3, 3), "03");
}

TEST(ToolMgrColor, HexToColorAndBack) {
    const ToolMgr& tool = ToolMgr::Instance();
    // Six digits carry no alpha, so it defaults to 1.
    const glm::vec4 c = tool.HexToColor("#314D79");
    EXPECT_FLOAT_EQ(c.r, 0x31 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 0x4D / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0x79 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(tool.HexToColor("#ffffff80"), glm::vec4(1, 1, 1, 128 / 255.0f));
    // In the short forms each digit is doubled: F00 stands for FF0000, and a fourth digit 8 is an
    // alpha of 0x88.
    EXPECT_EQ(tool.HexToColor("#F00"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(tool.HexToColor("#F008"), glm::vec4(1, 0, 0, 0x88 / 255.0f));
    EXPECT_EQ(tool.ColorToHex(tool.HexToColor("#27F264")), "27F264");
    // Each channel is held to 0..1 and rounded: 0.5 gives 127.5 and so 80, 2 gives FF and -1 gives
    // 00. Alpha and the leading # are not written.
    EXPECT_EQ(tool.ColorToHex(glm::vec4(0.5f, 2.0f, -1.0f, 0.0f)), "80FF00");

    // Rejected are a missing #, digits that are not hexadecimal, and lengths other than 3, 4, 6 or
    // 8. The result is then transparent black, not an exception.
    for (const char* bad : {"314D79", "#GG0000", "", "#", "#12345", "#1234567"}) {
        // A new capture for each string, so a message logged for an earlier one can't satisfy the
        // check.
        eng::ScopedLogCapture log;
        EXPECT_EQ(tool.HexToColor(bad), glm::vec4(0.0f)) << bad;
        EXPECT_TRUE(
            log->Contains(eng::LogLevel::Error, std::string("Hex ") + bad + " To Color Failed!"));
    }
}

TEST(ToolMgrLerp, BothOverloads) {
    const ToolMgr& tool = ToolMgr::Instance();
    EXPECT_EQ(tool.Lerp(10, 20, 0.5f), 15);
    // The fraction is held to 0..1, so the result never passes either end.
    EXPECT_EQ(tool.Lerp(10, 20, -1.0f), 10);
    EXPECT_EQ(tool.Lerp(10, 20, 2.0f), 20);
    EXPECT_EQ(tool.Lerp(20, 10, 0.25f), 18);  // cut toward zero: 20 - 2.5
    // 2^40 needs the 64-bit overload. As a power of two it passes through single precision
    // unchanged, so the half is exact.
    const std::int64_t big = std::int64_t{1} << 40;
    EXPECT_EQ(tool.Lerp(std::int64_t{0}, big, 0.5f), big / 2);
    // The difference goes through single precision: 2^24 + 1 moves like 2^24.
    EXPECT_EQ(tool.Lerp(std::int64_t{0}, std::int64_t{16777217}, 0.5f), 8388608);
}

TEST(ToolMgrLanguage, DisplayNames) {
    const ToolMgr& tool = ToolMgr::Instance();
    EXPECT_EQ(tool.GetLangDesc(6), "中文");
    EXPECT_EQ(tool.GetLangDesc(15), "Deutsch");
    EXPECT_EQ(tool.GetLangDesc(29), "Português (PT)");
    EXPECT_EQ(tool.GetLangDesc(10), "English");
    // A number with no language behind it falls back to English.
    EXPECT_EQ(tool.GetLangDesc(-3), "English");
}

}  // namespace
