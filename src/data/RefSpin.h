#pragma once
// Spin-wheel segments, one per row in wheel order (loaded at start-up).

#include <memory>
#include <string>

#include "data/OrderedMap.h"
#include "data/RefBase.h"

class RefSpin : public RefBase {
    COWBELL_REF_ROW(RefSpin)

    // Rows by key, in file order.
    static inline OrderedMap<int, std::unique_ptr<RefSpin>> cacheMap;

    int Index = 0;
    ::RewardType RewardType = ::RewardType{};
    int Value = 0;
    int Probability = 0;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const D2Row& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        Index = GetInt("Index");
        RewardType = GetEnum<::RewardType>("RewardType");
        Value = GetInt("Value");
        Probability = GetInt("Probability");
    }

    // The row with key `id`, or null (logged).
    static RefSpin* GetRef(int id) {
        if (auto* row = cacheMap.find(id)) return row->get();
        eng::Log::Error("error RefSpin key:" + std::to_string(id));
        return nullptr;
    }
};
