#pragma once
// Shop items (no start-up step loads this table).

#include <memory>
#include <string>

#include "data/OrderedMap.h"
#include "data/RefBase.h"

class RefShop : public RefBase {
    COWBELL_REF_ROW(RefShop)

    // Rows by key, in file order.
    static inline OrderedMap<int, std::unique_ptr<RefShop>> cacheMap;

    int ItemId = 0;
    ::UnLockType UnLockType = ::UnLockType{};
    int Param = 0;
    std::string Desc;

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const D2Row& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        ItemId = GetInt("ItemId");
        UnLockType = GetEnum<::UnLockType>("UnLockType");
        Param = GetInt("Param");
        Desc = GetString("Desc");
    }

    // The row with key `id`, or null (logged).
    static RefShop* GetRef(int id) {
        if (auto* row = cacheMap.find(id)) return row->get();
        eng::Log::Error("error RefShop key:" + std::to_string(id));
        return nullptr;
    }
};
