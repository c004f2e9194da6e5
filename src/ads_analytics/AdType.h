#pragma once
// Rewarded placements. The value names are the placement names reported
// with every rewarded advertisement.

#include <string_view>

enum class AdType {
    None = 0,
    FreeGold = 1,
    DoubleSpeed = 2,
    DoubleIncome = 3,
    OfflineReward = 4,
    Spin = 5,
    AutoCollect = 6,
    TipGift = 7,
};

// The placement name; a value outside the enum reads as its number.
std::string AdTypeName(AdType type);
