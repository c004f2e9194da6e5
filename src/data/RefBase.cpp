/*
 * Reads the cells of one table row as typed values. The typed readers look a column up through
 * Cell, which searches the row that the shared lineValue slot points at, so RefBase::LoadByLine
 * has to run before them. A column that is not there is reported through ErrorA and gives zero,
 * false or empty text.
 */
#include "data/RefBase.h"

#include <cctype>

const std::string* RefBase::Cell(std::string_view key) const {
    if (!lineValue) return nullptr;
    // The map is keyed by std::string, so the view is copied for the lookup.
    auto it = lineValue->find(std::string(key));
    return it == lineValue->end() ? nullptr : &it->second;
}

void RefBase::ErrorA(std::string_view key, const std::string& cell) const {
    eng::Log::Error(Format::Str("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}",
                                std::string(RefName()), line, std::string(key), cell));
}

int RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        ErrorA(key, "");
        return 0;
    }
    return Format::ParseInt(*cell).value_or(0);
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        ErrorA(key, "");
        return 0.0f;
    }
    return Format::ParseFloat(*cell).value_or(0.0f);
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        ErrorA(key, "");
        return false;
    }
    // An empty cell counts as false without a message; ParseBool would give nullopt for it and the
    // error below would be logged.
    if (cell->empty()) return false;
    if (std::optional<bool> v = ParseBool(*cell)) return *v;
    ErrorA(key, *cell);
    return false;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        ErrorA(key, "");
        return "";
    }
    return *cell;
}

std::optional<bool> RefBase::ParseBool(std::string_view text) {
    text = Format::Trim(text);
    if (enum_detail::EqualsIgnoreCase(text, "true")) return true;
    if (enum_detail::EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and empty text gives one empty piece. The
// pieces are views into `text`, which must outlive them.
std::vector<std::string_view> RefBase::Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t pos = text.find(separator, start);
        out.push_back(text.substr(start, pos == std::string_view::npos ? pos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return out;
}

std::string RefTableName(std::string_view className) {
    std::string out(className.size() > 3 ? className.substr(3) : std::string_view());
    // std::tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
