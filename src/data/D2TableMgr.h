#pragma once
// Tab-separated tables. Line 1 describes the table and is not read, line 2
// names the columns, every later line is one row keyed by its first cell.
// Lines are split at line feeds only (a carriage return is trimmed away with
// the cell's white space); empty lines do not count, blank ones keep their
// number. Text that is not UTF-8 or holds a NUL byte is refused whole.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Format.h"
#include "data/LocalAssetMgr.h"
#include "data/OrderedMap.h"
#include "data/RefBase.h"

// Text key -> cells, in line order.
using D2Table = OrderedMap<std::string, D2Row>;

class D2TableMgr {
  public:
    D2TableMgr() = delete;

    // An empty table for a missing resource.
    static D2Table LoadTable(const TextAsset* tableText, int fieldLine, int contentLine);
    static D2Table LoadTableByText(std::string_view tableName, std::string_view tableText,
                                   int fieldLine, int contentLine);

    // Typed rows from a parsed table; a row that fails to build is logged and skipped.
    template <class TKey, class TValue>
    static bool LoadByTable(OrderedMap<TKey, std::unique_ptr<TValue>>& _table,
                            const D2Table& parsed) {
        const std::string name = RefTableName(TValue::kClassName);
        int counter = 3;
        for (const auto& [textKey, row] : parsed) {
            try {
                LoadGenericLineBySelf(_table, row, counter);
            } catch (const std::exception& e) {
                RefBase::ClearData();
                eng::Log::Error(e.what());
                eng::Log::Error(Format::Str(
                    "{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", name, counter));
            }
            ++counter;
        }
        eng::Log::Info(Format::Str("LoadTable:<{0}> end !!! cnt:{1}", name, _table.size()));
        return true;
    }

    // One typed row, stored under its key column (a later row with the same
    // key replaces the earlier one).
    template <class TKey, class TValue>
    static void LoadGenericLineBySelf(OrderedMap<TKey, std::unique_ptr<TValue>>& _table,
                                      const D2Row& _value, int _line) {
        auto v = std::make_unique<TValue>();
        auto it = _value.find(v->GetFirstKeyName());
        const std::string* keyText = it == _value.end() ? nullptr : &it->second;
        TKey key{};
        if constexpr (std::is_same_v<TKey, int>) {
            key = keyText ? Format::ParseInt(*keyText).value_or(0) : 0;
        } else if constexpr (std::is_same_v<TKey, std::string>) {
            if (keyText) key = *keyText;
        } else if constexpr (std::is_enum_v<TKey>) {
            std::optional<TKey> parsed = keyText ? ParseEnum<TKey>(*keyText) : std::nullopt;
            if (!parsed)
                throw std::invalid_argument("Requested value '" +
                                            (keyText ? *keyText : std::string()) +
                                            "' was not found.");
            key = *parsed;
        }
        v->LoadByLine(_value, _line);
        RefBase::ClearData();
        _table.insert_or_assign(key, std::move(v));
    }

    // Why a table text is refused before parsing, or "" when it is fine.
    static std::string_view CheckText(std::string_view text);
};
