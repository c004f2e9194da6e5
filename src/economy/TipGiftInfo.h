#pragma once
// A gift kind of the tip-gift table: a chest of gold or a trophy to sell.
// The same kind may be out several times at once; each window draws its own
// reward when it opens.

#include <string>

#include "economy/TipInfo.h"

class RefTipGift;
class TipGift;
enum class TipGiftType;

class TipGiftInfo : public TipInfo {
  public:
    // Chests are worth a few seconds of income, trophies ten times more.
    static constexpr int MIN_REWARD_SECONDS = 10;
    static constexpr int MAX_REWARD_SECONDS = 29;
    static constexpr double GOLD_PRODUCT_MUL = 3.0;
    static constexpr double CASH_MUL = static_cast<double>(0.3f);

    TipGiftInfo(TipGift* owner, const RefTipGift* row);

    TipGift* tipGift = nullptr;
    const RefTipGift* refTipGift = nullptr;

    TipGiftType giftType() const;

    void Use() override {}
    // Frees the tip's slot in its group.
    void Recycle() override;
    std::string GetIconStr(bool isBtnIcon, int factoryID) const override;
    // Current income times a random 10..29 times the kind's multiplier.
    double GetRewardCount() const;
};
