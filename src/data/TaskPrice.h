#pragma once
// What a task costs and earns per level, from its type and its place in its
// scene's list. The game prices its tasks with it, and the content check
// refuses task tables whose prices would overflow.

#include <optional>
#include <string>

#include "data/RefEnums.h"

struct TaskPrice {
    float baseCost = 0.0f;   // the first level
    float costMul = 0.0f;    // added per level bought
    float incomeMul = 0.0f;  // income per second per level

    // Why the price cannot be used (a value overflowed to infinity or NaN),
    // or nothing when every value is a finite number.
    std::optional<std::string> Problem() const;
};

TaskPrice TaskPriceOf(TaskType type, int upgradeIndex);
