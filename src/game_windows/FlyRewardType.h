#pragma once
// What a flying reward or the offer dialog gives; also the kinds of the
// HUD's boost timer rows.

enum class FlyRewardType : int {
    Coin = 0,
    AutoCollect = 1,
    Boost = 2,
    DoubleIncome = 3,
};
