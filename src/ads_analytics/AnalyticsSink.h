#pragma once
// Where analytics events end up: one JSON object per line appended to the
// analytics file in the data folder, e.g.
//   {"time":1800000000,"service":"design","event":"UnlockHome:3","name":"UnlockHome","args":[3]}
// "service" names the receiving service: "design" (custom design events),
// "ad" (the ad manager's own reports), "attribution" and "secondary"
// (milestones). Each line is written and closed at once, so a killed game
// keeps every event it reported. Without a data folder nothing is written.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/BroadcastCallBack.h"

class AnalyticsSink {
  public:
    AnalyticsSink() = delete;

    static void Write(std::string_view service, std::string_view event, std::string_view name,
                      const nlohmann::json& args);
    // The file written to, or "" when there is no data folder.
    static std::string Path();

    // An event argument as JSON (numbers, booleans, text; null for other types).
    static nlohmann::json ArgToJson(const std::any& arg);
    // An event argument as it appears in a design event id ("3", "1.5", "True").
    static std::string ArgToText(const std::any& arg);
};
