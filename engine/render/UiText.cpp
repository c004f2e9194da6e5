#include "engine/render/UiText.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
TextAlign HorizontalOf(TextAnchor a) {
    int col = int(a) % 3;
    return col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
}

TextStyle BaseStyle(const Text& t, float pixelsPerUnit) {
    TextStyle style;
    style.pixelSize = std::max(1, int(std::lround(float(t.fontSize) * pixelsPerUnit)));
    style.align = HorizontalOf(t.alignment);
    style.lineSpacing = t.lineSpacing;
    style.bold = t.fontStyle == FontStyle::Bold || t.fontStyle == FontStyle::BoldAndItalic;
    return style;
}
}  // namespace

std::vector<GlyphRun> GlyphRunsOf(const Text& t, const glm::vec4& baseColor) {
    std::vector<GlyphRun> glyphs;
    glyphs.reserve(t.runs().size());
    for (const auto& r : t.runs()) glyphs.push_back({r.text, r.hasColor ? r.color : baseColor});
    return glyphs;
}

TextStyle DrawStyleOf(const Text& t, float pixelsPerUnit) {
    TextStyle style = BaseStyle(t, pixelsPerUnit);
    const RectTransform* rt = t.rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    style.wrapWidth = std::max(1, int(std::floor(width * pixelsPerUnit)));
    return style;
}

glm::vec2 MeasureText(const Text& t) {
    return glm::vec2(TextCache::Get().Measure(GlyphRunsOf(t, t.color()), BaseStyle(t, 1.0f)));
}

}  // namespace eng
