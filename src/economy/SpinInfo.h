#pragma once
// One segment of the prize wheel: its row of the spin table and what it pays.

#include "data/RefSpin.h"

class SpinInfo {
  public:
    explicit SpinInfo(const RefSpin* row) : refSpin(row) {}

    const RefSpin* refSpin;

    // Coin: that many seconds of the current income; Diamond: that many
    // diamonds; Item: one (there are no items to hand out yet).
    double GetRewardValue() const;
    // Credits the reward to the wallet; an Item segment credits nothing.
    void GetReward() const;
};
