#pragma once
// Number-unit suffixes: row k is the suffix of amounts from 1000^(k+1).

#include <memory>
#include <string>

#include "data/OrderedMap.h"
#include "data/RefBase.h"

class RefUnits : public RefBase {
    COWBELL_REF_ROW(RefUnits)

    // Rows by key, in file order.
    static inline OrderedMap<int, std::unique_ptr<RefUnits>> cacheMap;

    int UnitsID = 0;
    std::string Part;

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    void LoadByLine(const D2Row& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        UnitsID = GetInt("UnitsID");
        Part = GetString("Part");
    }

    // The row with key `id`, or null (logged).
    static RefUnits* GetRef(int id) {
        if (auto* row = cacheMap.find(id)) return row->get();
        eng::Log::Error("error RefUnits key:" + std::to_string(id));
        return nullptr;
    }

    // The amount formatter (ToolMgr, in core) cannot see this table: the
    // table hands it its reader. The table loader does this; code that fills
    // the table by hand calls it too.
    static void PlugIntoToolMgr();
};
