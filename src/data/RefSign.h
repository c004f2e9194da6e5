#pragma once
// Daily sign-in rewards (no start-up step loads this table).

#include <memory>
#include <string>

#include "data/OrderedMap.h"
#include "data/RefBase.h"

class RefSign : public RefBase {
    COWBELL_REF_ROW(RefSign)

    // Rows by key, in file order.
    static inline OrderedMap<int, std::unique_ptr<RefSign>> cacheMap;

    int Day = 0;
    ::RewardType RewardType = ::RewardType{};
    int RewardNum = 0;

    std::string GetFirstKeyName() const override { return "Day"; }
    void LoadByLine(const D2Row& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        Day = GetInt("Day");
        RewardType = GetEnum<::RewardType>("RewardType");
        RewardNum = GetInt("RewardNum");
    }

    // The row with key `id`, or null (logged).
    static RefSign* GetRef(int id) {
        if (auto* row = cacheMap.find(id)) return row->get();
        eng::Log::Error("error RefSign key:" + std::to_string(id));
        return nullptr;
    }
};
