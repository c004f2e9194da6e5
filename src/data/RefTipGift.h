#pragma once
// Kinds of tip gifts; Desc is a translation key.

#include <memory>
#include <string>

#include "data/OrderedMap.h"
#include "data/RefBase.h"

class RefTipGift : public RefBase {
    COWBELL_REF_ROW(RefTipGift)

    // Rows by key, in file order.
    static inline OrderedMap<int, std::unique_ptr<RefTipGift>> cacheMap;

    int Index = 0;
    ::TipGiftType TipGiftType = ::TipGiftType{};
    std::string Desc;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const D2Row& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        Index = GetInt("Index");
        TipGiftType = GetEnum<::TipGiftType>("TipGiftType");
        Desc = GetString("Desc");
    }

    // The row with key `id`, or null (logged).
    static RefTipGift* GetRef(int id) {
        if (auto* row = cacheMap.find(id)) return row->get();
        eng::Log::Error("error RefTipGift key:" + std::to_string(id));
        return nullptr;
    }
};
