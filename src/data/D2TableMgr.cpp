/*
 * Turns tab-separated text into rows of named, trimmed cells, keyed by the first cell. The text is
 * checked as a whole first and rejected before any row is read; after that, faults in single rows
 * are logged and the remaining rows still load. The field line must come before the content lines,
 * because its names label their cells.
 */
#include "data/D2TableMgr.h"

#include <vector>

namespace {

// Decodes each sequence and checks the value, not just the byte pattern. Plain ASCII bytes pass
// directly.
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // `min` rejects values written with more bytes than needed: C0 80 decodes to 0, below
        // 0x80. Surrogates and values above 0x10FFFF fail too.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Keeps empty pieces so that columns stay in place: "a\t\tb" gives three. Even empty text gives
// one piece. The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitKeep(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t pos = text.find(sep, start);
        out.push_back(text.substr(
            start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) return out;
        start = pos + 1;
    }
}

}  // namespace

// An empty result means the text is accepted. NUL needs its own test because it is valid UTF-8.
std::string_view D2TableMgr::CheckText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return "holds a NUL byte";
    if (!ValidUtf8(text)) return "is not UTF-8 text";
    return "";
}

D2Table D2TableMgr::LoadTable(const TextAsset* tableText, int fieldLine, int contentLine) {
    if (!tableText) return {};
    return LoadTableByText(tableText->name, tableText->text, fieldLine, contentLine);
}

D2Table D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText,
                                    int fieldLine, int contentLine) {
    D2Table result;
    const std::string name(tableName);
    if (std::string_view why = CheckText(tableText); !why.empty()) {
        eng::Log::Error("ParseTable text " + std::string(why) + ", no rows loaded, name: " + name);
        return result;
    }
    std::vector<std::string> fields;
    bool haveFields = false;
    int n = 0;
    for (std::string_view piece : SplitKeep(tableText, '\n')) {
        if (piece.empty()) continue;
        // Blank lines of spaces count towards the line number, while wholly empty ones do not.
        // KeyLines in ContentCheck.cpp counts the same way.
        ++n;
        if (Format::Trim(piece).empty()) continue;
        if (n == fieldLine) {
            fields.clear();
            for (std::string_view f : SplitKeep(piece, '\t')) fields.emplace_back(Format::Trim(f));
            haveFields = true;
            continue;
        }
        if (n < contentLine) continue;
        if (!haveFields) {
            eng::Log::Error(Format::Str("ParseTable fieldCnt null(fieldLine: {0}), name: {1}",
                                        fieldLine, name));
            return result;
        }
        std::vector<std::string_view> cells = SplitKeep(piece, '\t');
        // There is always at least one cell, so this catches a lone cell where several fields are
        // expected. A one-column table passes.
        if (cells.size() <= 1 && cells.size() < fields.size()) {
            eng::Log::Error(Format::Str("这是一个空行,表:{0} , 行:{1}", name, n));
            continue;
        }
        D2Row row;
        // Short rows are filled with empty cells, and cells beyond the last field are ignored.
        for (size_t j = 0; j < fields.size(); ++j)
            row[fields[j]] = j < cells.size() ? std::string(Format::Trim(cells[j])) : std::string();
        // The key keeps its surrounding spaces, unlike the stored cells.
        const std::string key(cells[0]);
        if (!result.add(key, std::move(row)))
            eng::Log::Error(
                Format::Str("ParseTable duplicate key, line dropped: An item with the same key has "
                            "already been added. "
                            "name: {0}, key: {1}, line: {2}",
                            name, key, n));
    }
    return result;
}
