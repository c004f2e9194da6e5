#include "economy/SpinInfo.h"

#include "economy/CurrencyMgr.h"
#include "world/WorldMgr.h"

double SpinInfo::GetRewardValue() const {
    if (!refSpin) return 0.0;
    switch (refSpin->RewardType) {
        case RewardType::Coin:
            return WorldMgr::Instance().PerSecondIncome() * refSpin->Value;
        case RewardType::Item:
            return 1.0;
        case RewardType::Diamond:
            return refSpin->Value;
    }
    return 0.0;
}

void SpinInfo::GetReward() const {
    if (!refSpin) return;
    switch (refSpin->RewardType) {
        case RewardType::Coin:
            CurrencyMgr::Instance().AddCoin(GetRewardValue());
            break;
        case RewardType::Diamond:
            // Diamonds buy nothing yet, so the shipped wheel has none; a
            // designer who adds such a row still sees them counted.
            CurrencyMgr::Instance().AddDiamond(GetRewardValue());
            break;
        case RewardType::Item:
            // No item exists to give: the content check refuses such rows.
            eng::Log::Warning("SpinInfo: item segment " + std::to_string(refSpin->Index) +
                              " grants nothing");
            break;
    }
}
