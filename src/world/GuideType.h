#pragma once
// The tutorial's steps, in order.

#include <string>

enum class GuideType {
    None = 0,
    FirstUnlock = 1,
    SecondUnlock = 2,
    ClickHome = 3,
    FurnitureUnlock = 4,
    ClickExtra = 5,
    ExtraUnlock = 6,
    ClickRank = 7,
    RankUnlock = 8,
};

// The step's enum name, which is also its completion key in the store.
std::string GuideTypeName(GuideType type);
