#pragma once
// The tool singleton: stateless helpers shared by every window and view.
// Colours are glm::vec4 with r, g, b, a in 0..1 (the UI's colour type).

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "core/Singleton.h"

class ToolMgr : public Singleton<ToolMgr> {
  public:
    // ---- amounts, times and colours as the player sees them

    // Every displayed amount: at most `unitCount` integer digits, then a unit
    // suffix from the units table (1.50K, 12.34M). Amounts below the limit,
    // negative ones included, are written in full.
    std::string ACNum(double num, bool getFloat = false, int unitCount = 3) const;
    // Suffix for `Units` steps of one thousand; "" outside the table.
    std::string GetUnit(int Units) const;
    // Earlier amount format (rounded, trailing zeros dropped).
    std::string ACNum_Old(double num, bool getFloat = false, int unitCount = 3) const;
    // "mm:ss" count-down; minutes do not wrap into hours.
    std::string GetTimeDesc(float _second, bool containZero = true) const;
    // Two-digit counter: 7 -> "07", 12 -> "12".
    std::string CountChange(int count) const;
    // CountChange of a uniform draw from [start, end].
    std::string GenerateRandomNumber(int start, int end) const;
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or "#RGBA"; transparent black (and an
    // error line) for anything else.
    glm::vec4 HexToColor(std::string_view hex) const;
    // "RRGGBB", upper case, alpha ignored.
    std::string ColorToHex(const glm::vec4& color) const;
    // Display name of a device-language code.
    std::string GetLangDesc(int code) const;
    std::int64_t Lerp(std::int64_t a, std::int64_t b, float t) const;
    int Lerp(int a, int b, float t) const;
};
