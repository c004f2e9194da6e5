// The analytics log and the ad settings file.

#include <gtest/gtest.h>

#include "ads_analytics/AdType.h"
#include "ads_analytics/SDKBundle.h"
#include "support/AdsFixture.h"

namespace {

using Analytics = AdsFixture;

TEST_F(Analytics, EachEventIsOneJsonLine) {
    BootWith(Quick());
    SDKBundle::TrackCustomEvent("UnlockHome", {3});
    SDKBundle::TrackCustomEvent("Mixed", {std::string("a"), 1.5, true, 7L});
    SDKBundle::TrackCustomEvent("Plain");
    const auto lines = Lines();
    // One line per call, in call order, even for the event without arguments.
    ASSERT_EQ(lines.size(), 3u);
    // Compares the whole object, so an extra or missing field fails as well. The event text joins
    // name and arguments with colons, while args keeps them as JSON values.
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"time":1800000000,"service":"design",
        "event":"UnlockHome:3","name":"UnlockHome","args":[3]})"));
    // In the joined text the boolean reads True with a capital; in args it stays a JSON boolean.
    EXPECT_EQ(lines[1]["event"], "Mixed:a:1.5:True:7");
    EXPECT_EQ(lines[1]["args"], nlohmann::json::parse(R"(["a",1.5,true,7])"));
    // Without arguments no colon follows the name.
    EXPECT_EQ(lines[2]["event"], "Plain");
    EXPECT_TRUE(lines[2]["args"].empty());
    // Mixed carries exactly four arguments, the largest number that raises no error.
    EXPECT_FALSE(log().Contains(
        eng::LogLevel::Error, "Event Error: More than  4 events count, please use other methods!"));
}

TEST_F(Analytics, TooManyArgumentsAreReportedButStillSent) {
    BootWith(Quick());
    SDKBundle::TrackCustomEvent("Five", {1, 2, 3, 4, 5});
    EXPECT_TRUE(log().Contains(
        eng::LogLevel::Error, "Event Error: More than  4 events count, please use other methods!"));
    // The error does not shorten the event: all five arguments are in the line.
    EXPECT_EQ(Count("design", "Five:1:2:3:4:5"), 1);
}

TEST_F(Analytics, LinesSurviveARestart) {
    BootWith(Quick());
    SDKBundle::TrackCustomEvent("UnlockExercise", {0});
    // The second session must append to the log; if it started the file anew, only UnlockRank
    // would be left.
    RestartWith(Quick());
    SDKBundle::TrackCustomEvent("UnlockRank", {2});
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "UnlockExercise");
    EXPECT_EQ(lines[1]["name"], "UnlockRank");
}

TEST(AdsSettings, FileFieldsAndBadInput) {
    AdsConfig c;
    std::string error;
    // Groups in the file map to flat fields of the config, and fields the text does not mention
    // keep their values.
    ASSERT_TRUE(AdsConfig::Parse(R"({"interstitial":{"interstitialIntervalTime":42},
        "testNetwork":{"mode":"flaky"},"units":{"rewarded":"r-1"},"adCountList":[2,3]})",
                                 c, &error))
        << error;
    EXPECT_FLOAT_EQ(c.interstitialIntervalTime, 42.0f);
    EXPECT_FLOAT_EQ(c.firstOpenInterstitialIntervalTime, 180.0f);  // untouched default
    EXPECT_EQ(c.mode, AdNetworkMode::Flaky);
    EXPECT_EQ(c.rewardedUnit, "r-1");
    EXPECT_EQ(c.adCountList, (std::vector<int>{2, 3}));

    // Each text breaks one rule: the root must be an object, the syntax valid, types and mode
    // names known, the analytics file a plain name without a path, and numbers must fit. 4.1e70
    // does not fit an int, nor 1e300 a float, and one bad list element refuses the whole text.
    const char* bad[] = {
        "[1,2]",
        "{not json",
        R"({"interstitial":{"interstitialIntervalTime":"soon"}})",
        R"({"testNetwork":{"mode":"sometimes"}})",
        R"({"analytics":{"file":"../prefs.sqlite3"}})",
        R"({"analytics":{"file":"/tmp/x"}})",
        // Numbers out of their field's range are refused, not converted.
        R"({"analytics":{"maxEventArgs":4.1e70}})",
        R"({"testNetwork":{"flakySeed":-1}})",
        R"({"adCountList":[1,1e10]})",
        R"({"adCountList":[1,"two"]})",
        R"({"interstitial":{"interstitialIntervalTime":1e300}})",
    };
    for (const char* text : bad) {
        AdsConfig out;
        // A value that differs from the default shows whether a refused text wrote to the config
        // before it failed.
        out.interstitialIntervalTime = 1.0f;
        // The string is shared by all cases, so without this an earlier message would pass for a
        // new one.
        error.clear();
        EXPECT_FALSE(AdsConfig::Parse(text, out, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_FLOAT_EQ(out.interstitialIntervalTime, 1.0f) << "left as it was: " << text;
    }
}

TEST(AdsSettings, ShippedFileReadsCleanly) {
    // Capturing starts before Load, so an entry of any level, even a warning, fails the test.
    eng::ScopedLogCapture capture;
    const AdsConfig c = AdsConfig::Load();
    EXPECT_TRUE(capture->entries.empty());
    EXPECT_FALSE(c.rewardedUnit.empty());
    EXPECT_FALSE(c.interstitialUnit.empty());
    EXPECT_EQ(c.analyticsFile, "analytics.jsonl");
}

TEST(AdTypeNames, ArePlacementNames) {
    EXPECT_EQ(AdTypeName(AdType::Spin), "Spin");
    EXPECT_EQ(AdTypeName(AdType::TipGift), "TipGift");
    // A value outside the enum gives its number as text, so it still makes a usable name.
    EXPECT_EQ(AdTypeName(static_cast<AdType>(42)), "42");
}

}  // namespace
