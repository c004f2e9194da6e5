#pragma once
// Base of every reference row. A row reads its columns in LoadByLine through
// the typed readers below; a bad cell is logged and read as the type's
// default, so one wrong cell never stops the game from loading.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/Format.h"
#include "data/RefEnums.h"
#include "engine/log/Log.h"

// Column name -> trimmed cell of one table line.
using D2Row = std::unordered_map<std::string, std::string>;

class RefBase {
  public:
    RefBase() = default;
    virtual ~RefBase() = default;

    // The cells of the row being loaded; null between rows. One slot, so
    // rows load one at a time.
    static inline const D2Row* lineValue = nullptr;
    static void ClearData() { lineValue = nullptr; }

    // Row number given by the loader (used in messages).
    int line = 0;

    virtual std::string GetFirstKeyName() const { return "refbase"; }
    virtual void LoadByLine(const D2Row& _value, int _line) {
        lineValue = &_value;
        line = _line;
    }
    // The row class's name as messages show it ("RefTask").
    virtual std::string_view RefName() const { return "RefBase"; }

  protected:
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    template <class E>
    E GetEnum(std::string_view key) const {
        const std::string* cell = Cell(key);
        if (!cell) {
            ErrorA(key, "");
            ErrorB<E>(key, "");
            return E{};
        }
        if (cell->empty()) return E{};
        if (std::optional<E> v = ParseEnum<E>(*cell)) return *v;
        ErrorB<E>(key, *cell);
        return E{};
    }

    // ';'-separated cell. A piece that does not convert is logged and left out.
    template <class T>
    std::vector<T> GetList(std::string_view key) const {
        std::vector<T> out;
        const std::string* cell = Cell(key);
        if (!cell) {
            ErrorA(key, "");
            return out;
        }
        if (cell->empty()) return out;
        for (std::string_view piece : Split(*cell, ';')) {
            if (std::optional<T> v = ParseValue<T>(piece))
                out.push_back(*v);
            else
                ErrorA(key, std::string(piece));
        }
        return out;
    }
    // The same over a given text and separator.
    template <class T>
    std::vector<T> GetList(std::string_view orgi, char separator) const {
        std::vector<T> out;
        if (orgi.empty()) {
            eng::Log::Error(Format::Str("原字符串{0}：为空", std::string(orgi)));
            return out;
        }
        for (std::string_view piece : Split(orgi, separator)) {
            if (std::optional<T> v = ParseValue<T>(piece))
                out.push_back(*v);
            else
                eng::Log::Error(Format::Str("字符串转换失败,原字符串为{0}", std::string(orgi)));
        }
        return out;
    }

  public:
    // Trimmed text to string, enumeration (any letter case), int, long, float
    // or bool; "" gives the type's default; nullopt when it does not convert.
    template <class T>
    static std::optional<T> ParseValue(std::string_view text) {
        text = Format::Trim(text);
        if (text.empty()) return T{};
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(text);
        } else if constexpr (std::is_enum_v<T>) {
            return ParseEnum<T>(text);
        } else if constexpr (std::is_same_v<T, bool>) {
            return ParseBool(text);
        } else if constexpr (std::is_same_v<T, int>) {
            return Format::ParseInt(text);
        } else if constexpr (std::is_integral_v<T>) {
            auto v = Format::ParseLong(text);
            return v ? std::optional<T>(static_cast<T>(*v)) : std::nullopt;
        } else if constexpr (std::is_same_v<T, float>) {
            return Format::ParseFloat(text);
        } else {
            static_assert(std::is_same_v<T, double>, "unsupported cell type");
            return Format::ParseDouble(text);
        }
    }
    static std::optional<bool> ParseBool(std::string_view text);

  protected:
    const std::string* Cell(std::string_view key) const;
    void ErrorA(std::string_view key, const std::string& cell) const;
    template <class E>
    void ErrorB(std::string_view key, const std::string& cell) const {
        eng::Log::Error(Format::Str("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值",
                                    std::string(key), std::string(EnumInfo<E>::name), cell));
    }
    static std::vector<std::string_view> Split(std::string_view text, char separator);
};

// Row classes name themselves once; the table name follows from the class
// name ("RefTask" -> "task").
#define COWBELL_REF_ROW(Class)                             \
  public:                                                  \
    static constexpr std::string_view kClassName = #Class; \
    std::string_view RefName() const override {            \
        return kClassName;                                 \
    }

// "RefTipGift" -> "tipgift".
std::string RefTableName(std::string_view className);
