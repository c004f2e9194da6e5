/*
 * Describes one gift kind and prices it from the current income. Use leaves canUse alone, so a
 * kind can be drawn again while it is out; only the owner's slot count limits it.
 */
#include "economy/TipGiftInfo.h"

#include "core/Random.h"
#include "data/RefTipGift.h"
#include "economy/TipGift.h"
#include "world/WorldMgr.h"

TipGiftInfo::TipGiftInfo(TipGift* owner, const RefTipGift* row) : tipGift(owner), refTipGift(row) {
    Init(TipType::Gift);
}

TipGiftType TipGiftInfo::giftType() const {
    return refTipGift ? refTipGift->TipGiftType : TipGiftType::None;
}

void TipGiftInfo::Recycle() {
    canUse = true;
    if (tipGift) tipGift->ChangeShowCount(-1);
}

std::string TipGiftInfo::GetIconStr(bool, int) const {
    return giftType() == TipGiftType::GoldProduct ? "trophy" : "chest_16";
}

double TipGiftInfo::GetRewardCount() const {
    const double income = WorldMgr::Instance().PerSecondIncome();
    // Every call rolls again, so a caller must keep the result it shows. At income 100 and a roll
    // of 20, a chest gives about 600 and a trophy 6000.
    const int n = Random::RangeInclusive(MIN_REWARD_SECONDS, MAX_REWARD_SECONDS);
    const double m = giftType() == TipGiftType::GoldProduct ? GOLD_PRODUCT_MUL : CASH_MUL;
    return income * n * m;
}
