#pragma once
// Worlds and their number of scenes.

#include <memory>
#include <string>

#include "data/OrderedMap.h"
#include "data/RefBase.h"

class RefWorld : public RefBase {
    COWBELL_REF_ROW(RefWorld)

    // Rows by key, in file order.
    static inline OrderedMap<int, std::unique_ptr<RefWorld>> cacheMap;

    int ItemId = 0;
    int SceneCount = 0;

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const D2Row& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        ItemId = GetInt("ItemId");
        SceneCount = GetInt("SceneCount");
    }

    // The row with key `id`, or null (logged).
    static RefWorld* GetRef(int id) {
        if (auto* row = cacheMap.find(id)) return row->get();
        eng::Log::Error("error RefWorld key:" + std::to_string(id));
        return nullptr;
    }
};
