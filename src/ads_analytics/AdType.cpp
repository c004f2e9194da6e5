/*
 * Turns a placement value into its reporting name through a single switch.
 */
#include "ads_analytics/AdType.h"

#include <string>

std::string AdTypeName(AdType type) {
    // Without a default label, a compiler can warn when a new placement has no name here.
    switch (type) {
        case AdType::None:
            return "None";
        case AdType::FreeGold:
            return "FreeGold";
        case AdType::DoubleSpeed:
            return "DoubleSpeed";
        case AdType::DoubleIncome:
            return "DoubleIncome";
        case AdType::OfflineReward:
            return "OfflineReward";
        case AdType::Spin:
            return "Spin";
        case AdType::AutoCollect:
            return "AutoCollect";
        case AdType::TipGift:
            return "TipGift";
    }
    // Reached by a cast value with no case, so 42 gives "42".
    return std::to_string(static_cast<int>(type));
}
