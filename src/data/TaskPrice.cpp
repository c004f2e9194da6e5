#include "data/TaskPrice.h"

#include <cmath>

namespace {
// Prices are worked out in single precision and rounded there, halves to
// even, so that every platform shows the same numbers.
float RoundHalfEven(float v) {
    return std::nearbyint(v);
}
}  // namespace

std::optional<std::string> TaskPrice::Problem() const {
    const std::pair<const char*, float> values[] = {
        {"price", baseCost}, {"price step", costMul}, {"income", incomeMul}};
    for (const auto& [what, v] : values) {
        if (std::isnan(v)) return std::string(what) + " is not a number";
        if (std::isinf(v)) return std::string(what) + " overflows to infinity";
    }
    return std::nullopt;
}

TaskPrice TaskPriceOf(TaskType type, int upgradeIndex) {
    const float i = static_cast<float>(upgradeIndex);
    float base = RoundHalfEven(15.0f * std::pow(4.0f, i * 0.7f));
    float step = base;
    float inc = RoundHalfEven(5.7f * std::pow(4.0f, i * 0.61f));
    switch (type) {
        case TaskType::Rank:
        case TaskType::RankSupport:
            base *= 100.0f;
            step *= 100.0f;
            inc *= 50.0f;
            break;
        case TaskType::Battle:
            base *= 10000.0f;
            step *= 10000.0f;
            inc *= 2500.0f;
            break;
        case TaskType::Home:
            // Furniture has one fixed price and earns nothing.
            base = std::pow(7.0f, i * 1.9f) * i + 200.0f;
            step = 0.0f;
            inc = 0.0f;
            break;
        default:
            break;
    }
    return {base, step, inc};
}
