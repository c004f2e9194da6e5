/*
 * Builds design events and hands them to AnalyticsSink; ShowRate also calls the store page hook
 * when one is set.
 */
#include "ads_analytics/SDKBundle.h"

#include <string>

#include "ads_analytics/AdsConfig.h"
#include "ads_analytics/AnalyticsSink.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

void SDKBundle::TrackCustomEvent(std::string_view eventName, const ObjArray& args) {
    // Without an engine the limit comes from a default-constructed AdsConfig, which is 4.
    const int limit =
        eng::Engine::TryGet() ? AdsConfig::Get().maxEventArgs : AdsConfig{}.maxEventArgs;
    if (static_cast<int>(args.size()) > limit)
        eng::Log::Error("Event Error: More than  " + std::to_string(limit) +
                        " events count, please use other methods!");
    std::string event(eventName);
    nlohmann::json json = nlohmann::json::array();
    for (const auto& a : args) {
        // Each argument goes out twice: as text in the event id and as a typed value in the JSON
        // array.
        event += ":" + AnalyticsSink::ArgToText(a);
        json.push_back(AnalyticsSink::ArgToJson(a));
    }
    AnalyticsSink::Write("design", event, eventName, json);
}

void SDKBundle::ShowRate() {
    if (storeRatePage)
        storeRatePage();
    else
        eng::Log::Info("Show Rate");
    TrackCustomEvent("RateUs");
}
