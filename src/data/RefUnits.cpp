/*
 * Hands ToolMgr two callbacks that read cacheMap when called, so plugging in may precede loading.
 */
#include "data/RefUnits.h"

#include "core/ToolMgr.h"

void RefUnits::PlugIntoToolMgr() {
    ToolMgr::unitTable.count = [] { return cacheMap.size(); };
    ToolMgr::unitTable.part = [](int id) -> const std::string* {
        const RefUnits* row = GetRef(id);
        return row ? &row->Part : nullptr;
    };
}
