#pragma once
// Boost multipliers. The enumeration itself lives with the table enums (the
// boost table names its members); this adds what the boost model needs.

#include <array>

#include "data/RefEnums.h"

inline constexpr int kBoostTypeCount = static_cast<int>(EnumInfo<BoostType>::members.size());

// Every boost type in enum order.
inline constexpr std::array<BoostType, kBoostTypeCount> AllBoostTypes() {
    std::array<BoostType, kBoostTypeCount> out{};
    for (int i = 0; i < kBoostTypeCount; ++i) out[i] = EnumInfo<BoostType>::members[i].second;
    return out;
}
