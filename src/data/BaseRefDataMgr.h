#pragma once
// Loads row classes from their tables ("refdata/" + table name).

#include <memory>
#include <string>

#include "core/Format.h"
#include "core/Singleton.h"
#include "data/D2TableMgr.h"
#include "data/LocalAssetMgr.h"
#include "engine/time/Routine.h"

template <class T>
class BaseRefDataMgr : public Singleton<T> {
  public:
    // Table loads started and not yet finished.
    static inline int pendings = 0;

    // Loads the table of TValue into `_table` now.
    template <class TKey, class TValue>
    void LoadGeneric(OrderedMap<TKey, std::unique_ptr<TValue>>& _table) {
        ++pendings;
        const std::string name = RefTableName(TValue::kClassName);
        eng::Log::Info(Format::Str("LoadTable:<{0}> start ...", name));
        StartLoad(name, _table);
    }

    // The same as a routine that then waits until every started load ended.
    template <class TKey, class TValue>
    eng::Routine Co_LoadGeneric(OrderedMap<TKey, std::unique_ptr<TValue>>& _table) {
        ++pendings;
        StartLoad(RefTableName(TValue::kClassName), _table);
        while (pendings > 0) co_await eng::NextFrame{};
    }

    template <class V>
    static std::optional<V> ParseValue(std::string_view _value) {
        return RefBase::ParseValue<V>(_value);
    }

  private:
    template <class TKey, class TValue>
    void StartLoad(const std::string& name, OrderedMap<TKey, std::unique_ptr<TValue>>& _table) {
        LocalAssetMgr::Instance().Load_RefData(name, [&_table](const TextAsset* text) {
            D2Table parsed = D2TableMgr::LoadTable(text, 2, 3);
            if (D2TableMgr::LoadByTable(_table, parsed)) --pendings;
        });
    }
};
