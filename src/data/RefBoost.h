#pragma once
// Boost items (no start-up step loads this table).

#include <memory>
#include <string>

#include "data/OrderedMap.h"
#include "data/RefBase.h"

class RefBoost : public RefBase {
    COWBELL_REF_ROW(RefBoost)

    // Rows by key, in file order.
    static inline OrderedMap<int, std::unique_ptr<RefBoost>> cacheMap;

    int Index = 0;
    ::BoostType BoostType = ::BoostType{};
    float Multiple = 0.0f;
    int Time = 0;
    std::string IconStr;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const D2Row& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        Index = GetInt("Index");
        BoostType = GetEnum<::BoostType>("BoostType");
        Multiple = GetFloat("Multiple");
        Time = GetInt("Time");
        IconStr = GetString("IconStr");
    }

    // The row with key `id`, or null (logged).
    static RefBoost* GetRef(int id) {
        if (auto* row = cacheMap.find(id)) return row->get();
        eng::Log::Error("error RefBoost key:" + std::to_string(id));
        return nullptr;
    }
};
