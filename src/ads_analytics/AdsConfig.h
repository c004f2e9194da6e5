#pragma once
// Settings of the ad and analytics bundle, read from content/config/ads.json.
// Every interval, duration and identifier lives in that file; the values
// below are only what a settings object holds when the file cannot be read.
//
// One AdsConfig per engine, kept as an engine service: Get() loads it on
// first use; a test may Emplace its own before the game boots.

#include <string>
#include <vector>

namespace eng {
class Engine;
}

enum class AdNetworkMode { Always, Never, Flaky };

struct AdsConfig {
    // Interstitial pacing.
    bool enableOpenIntervalTime = true;
    float firstOpenInterstitialIntervalTime = 180.0f;
    float OpenInterstitialIntervalTime = 60.0f;
    float interstitialIntervalTime = 10.0f;
    // Between the reward event and the caller's done callback.
    float delayRewardTime = 0.1f;
    // Not-loaded reports are suppressed for this long after one is sent.
    float DELAY_TIME = 5.0f;
    // Counts of shown advertisements reported as milestones.
    std::vector<int> adCountList{1, 5, 10, 15, 20};

    // Ad unit identifiers handed to the network.
    std::string rewardedUnit = "rewarded";
    std::string interstitialUnit = "interstitial";
    std::string bannerUnit = "banner";

    // The test ad network (all durations in real seconds).
    AdNetworkMode mode = AdNetworkMode::Always;
    float flakyFillRate = 0.5f;
    float flakyShowFailRate = 0.0f;
    unsigned flakySeed = 1;
    float initSeconds = 0.0f;
    float loadSeconds = 0.0f;
    float retrySeconds = 5.0f;
    float rewardedSeconds = 15.0f;
    float interstitialSeconds = 5.0f;
    float interstitialCloseAfter = 0.0f;

    // Analytics sink: file name in the data folder, argument limit per event.
    std::string analyticsFile = "analytics.jsonl";
    int maxEventArgs = 4;

    // Parses the JSON text; missing fields keep their defaults. Returns an
    // error text instead of throwing.
    static bool Parse(const std::string& text, AdsConfig& out, std::string* error);
    // Reads "config/ads.json" of the content folder; logs and keeps the
    // defaults when it is missing or malformed.
    static AdsConfig Load();
    // The engine's settings (loaded and registered on first use), with the
    // command line's --ads mode applied.
    static AdsConfig& Get();

    // "never" | "always" | "flaky"; false for anything else.
    static bool ParseMode(const std::string& text, AdNetworkMode& out);
};
