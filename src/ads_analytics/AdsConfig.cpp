/*
 * Builds the ad settings from a JSON asset and keeps one shared copy in the engine. Get creates
 * that copy on first use through Load, which reads the asset and passes its text to Parse; Parse
 * fills a fresh object key by key through Read and hands it over only when the whole text is
 * accepted. Bad input therefore ends in an error message and the built-in values, not in a
 * half-filled object.
 */
#include "ads_analytics/AdsConfig.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/GameOptions.h"
#include "data/LocalAssetMgr.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace {

constexpr const char* kPath = "config/ads";

// The library turns a number too big for an int or a float into undefined
// behaviour, so numbers are range-checked here first.
template <class T>
T Number(const nlohmann::json& v, const char* key) {
    if (!v.is_number()) throw std::invalid_argument(std::string(key) + " is not a number");
    // A double holds each 32-bit int exactly, so the limits compare without rounding. For such an
    // int 2147483647.9 still fits, as the cast drops the fraction, while 2147483648 is refused.
    const double d = v.get<double>();
    bool fits;
    if constexpr (std::is_integral_v<T>)
        fits = d >= static_cast<double>(std::numeric_limits<T>::min()) &&
               d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    else
        fits =
            std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
    if (!fits) throw std::out_of_range(std::string(key) + " is out of range");
    return static_cast<T>(d);
}

template <class T>
void Read(const nlohmann::json& obj, const char* key, T& out) {
    // A missing key, or a section that is not an object, keeps the default already in out. A key
    // set to null does count as present and is refused by the type checks below.
    if (!obj.is_object() || !obj.contains(key)) return;
    const nlohmann::json& v = obj.at(key);
    // bool is an arithmetic type too, so it is kept out of the number path; the library's get then
    // accepts only true or false for it.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        out = Number<T>(v, key);
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        if (!v.is_array()) throw std::invalid_argument(std::string(key) + " is not a list");
        // The list in the file replaces the default one instead of adding to it.
        out.clear();
        for (const auto& item : v) out.push_back(Number<int>(item, key));
    } else {
        out = v.get<T>();
    }
}

}  // namespace

// An unknown word leaves out unchanged, which lets Get keep the mode from the file.
bool AdsConfig::ParseMode(const std::string& text, AdNetworkMode& out) {
    if (text == "always") {
        out = AdNetworkMode::Always;
    } else if (text == "never") {
        out = AdNetworkMode::Never;
    } else if (text == "flaky") {
        out = AdNetworkMode::Flaky;
    } else {
        return false;
    }
    return true;
}

bool AdsConfig::Parse(const std::string& text, AdsConfig& out, std::string* error) {
    // With exceptions turned off, broken JSON comes back as a discarded value instead of a throw.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    // Starts from the defaults, not from out, so keys absent from an accepted text fall back to
    // the defaults whatever out held before.
    AdsConfig c;
    try {
        // Stands in for absent sections. The const operator[] must not be used with a missing key,
        // so each lookup asks contains first.
        const auto none = nlohmann::json::object();
        const auto& inter = doc.contains("interstitial") ? doc["interstitial"] : none;
        Read(inter, "enableOpenIntervalTime", c.enableOpenIntervalTime);
        Read(inter, "firstOpenInterstitialIntervalTime", c.firstOpenInterstitialIntervalTime);
        Read(inter, "OpenInterstitialIntervalTime", c.OpenInterstitialIntervalTime);
        Read(inter, "interstitialIntervalTime", c.interstitialIntervalTime);
        Read(doc.contains("reward") ? doc["reward"] : none, "delayRewardTime", c.delayRewardTime);
        Read(doc.contains("notLoadedReport") ? doc["notLoadedReport"] : none, "DELAY_TIME",
             c.DELAY_TIME);
        Read(doc, "adCountList", c.adCountList);
        const auto& units = doc.contains("units") ? doc["units"] : none;
        Read(units, "rewarded", c.rewardedUnit);
        Read(units, "interstitial", c.interstitialUnit);
        Read(units, "banner", c.bannerUnit);
        const auto& net = doc.contains("testNetwork") ? doc["testNetwork"] : none;
        if (net.contains("mode")) {
            const std::string mode = net["mode"].get<std::string>();
            if (!ParseMode(mode, c.mode)) {
                if (error)
                    *error = "testNetwork.mode \"" + mode + "\" is not never, always or flaky";
                return false;
            }
        }
        Read(net, "flakyFillRate", c.flakyFillRate);
        Read(net, "flakyShowFailRate", c.flakyShowFailRate);
        Read(net, "flakySeed", c.flakySeed);
        Read(net, "initSeconds", c.initSeconds);
        Read(net, "loadSeconds", c.loadSeconds);
        Read(net, "retrySeconds", c.retrySeconds);
        Read(net, "rewardedSeconds", c.rewardedSeconds);
        Read(net, "interstitialSeconds", c.interstitialSeconds);
        Read(net, "interstitialCloseAfter", c.interstitialCloseAfter);
        const auto& analytics = doc.contains("analytics") ? doc["analytics"] : none;
        Read(analytics, "file", c.analyticsFile);
        Read(analytics, "maxEventArgs", c.maxEventArgs);
    } catch (const std::exception& e) {  // the library's type errors and ours
        if (error) *error = e.what();
        return false;
    }
    // The analytics file stays a plain name inside the data folder.
    if (c.analyticsFile.empty() || c.analyticsFile.find('/') != std::string::npos ||
        c.analyticsFile.find('\\') != std::string::npos || c.analyticsFile == "." ||
        c.analyticsFile == "..") {
        if (error) *error = "analytics.file must be a plain file name";
        return false;
    }
    // The only write to out, after every check has passed; Load relies on this to return the
    // defaults when the text is refused.
    out = std::move(c);
    return true;
}

AdsConfig AdsConfig::Load() {
    AdsConfig config;
    const auto asset = LocalAssetMgr::ReadText(kPath);
    if (!asset) {
        eng::Log::Error(std::string("Ads config ") + kPath +
                        " cannot be read; using the built-in settings");
        return config;
    }
    std::string error;
    if (!Parse(asset->text, config, &error))
        eng::Log::Error(std::string("Ads config ") + kPath + ": " + error +
                        "; using the built-in settings");
    return config;
}

// Later calls return the object stored by the first, so the asset is read and the GameOptions
// override applied once per stored object; changing the option afterwards has no effect here.
AdsConfig& AdsConfig::Get() {
    eng::Engine& engine = eng::Engine::Get();
    if (AdsConfig* found = engine.Find<AdsConfig>()) return *found;
    AdsConfig& config = engine.Emplace<AdsConfig>(Load());
    if (const auto* game = engine.Find<GameOptions>(); game && !game->ads.empty()) {
        if (!ParseMode(game->ads, config.mode))
            eng::Log::Error("--ads " + game->ads + " is not never, always or flaky");
    }
    return config;
}
