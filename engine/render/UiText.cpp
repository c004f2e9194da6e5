/*
 * Translates a Text widget into the runs and style that TextCache takes. BaseStyle sets what both
 * users share; DrawStyleOf adds the wrap width and, when texts are scaled, searches for the
 * largest size that fits the rectangle. MeasureText instead leaves the text unwrapped and uses the
 * full scale. The result of the search is kept in the widget's fitMemo.
 */
#include "engine/render/UiText.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
TextAlign HorizontalOf(TextAnchor a) {
    // Relies on the anchors being numbered in rows of left, centre, right: value 4 gives column 1,
    // Center.
    int col = int(a) % 3;
    return col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
}

int PixelSize(const Text& t, float pixelsPerUnit, float scale) {
    return std::max(1, int(std::lround(float(t.fontSize) * scale * pixelsPerUnit)));
}

TextStyle BaseStyle(const Text& t, float pixelsPerUnit) {
    TextStyle style;
    style.pixelSize = PixelSize(t, pixelsPerUnit, 1.0f);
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

namespace {
// The largest size from the widget's own up to `target` whose lines fit the
// rectangle; its own when even that does not fit.
int FittedSize(const Text& t, TextStyle style, int target, int height) {
    const int own = style.pixelSize;
    // A scale of 1 or less ends here, so the scale never takes a text below its own size.
    if (target <= own) return own;
    Text::FitMemo& m = t.fitMemo;
    // Every input that affects the fit is compared; alignment is absent because it moves lines
    // without changing breaks or sizes. A pixelSize of 0 means nothing is stored, as real sizes
    // are at least 1.
    if (m.pixelSize > 0 && m.revision == t.revision() && m.fontSize == t.fontSize &&
        m.wrapWidth == style.wrapWidth && m.height == height && m.target == target &&
        m.bold == style.bold && m.lineSpacing == style.lineSpacing)
        return m.pixelSize;
    const std::vector<GlyphRun> runs = GlyphRunsOf(t, t.color());
    auto fits = [&](int px) {
        style.pixelSize = px;
        const TextLayout lay = TextCache::Get().LayOut(runs, style);
        // No fonts: nothing to measure against, the full size is all there is.
        return lay.lines.empty() || (lay.width <= style.wrapWidth && lay.height <= height);
    };
    int found = own;
    if (fits(target)) {
        found = target;
    } else {
        // Binary search that takes a larger size to fit no better than a smaller one. Rounding mid
        // up lets lo = mid make progress. With own 20, target 30 and 24 the largest fit, it tries
        // 25, 22, 23, 24. If nothing fits, lo stays at own, which is not tested.
        int lo = own, hi = target - 1;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        found = lo;
    }
    m = {t.revision(), t.fontSize, style.wrapWidth, height,
         target,       found,      style.bold,      style.lineSpacing};
    return found;
}
}  // namespace

TextStyle DrawStyleOf(const Text& t, float pixelsPerUnit) {
    TextStyle style = BaseStyle(t, pixelsPerUnit);
    const RectTransform* rt = t.rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    // At least 1, because a wrapWidth of 0 would turn wrapping off for a very narrow rectangle.
    style.wrapWidth = std::max(1, int(std::floor(width * pixelsPerUnit)));
    if (Text::sizeScale != 1.0f && rt) {
        const int height = int(std::floor(rt->rect().height * pixelsPerUnit));
        style.pixelSize =
            FittedSize(t, style, PixelSize(t, pixelsPerUnit, Text::sizeScale), height);
    }
    return style;
}

glm::vec2 MeasureText(const Text& t) {
    TextStyle style = BaseStyle(t, 1.0f);
    style.pixelSize = PixelSize(t, 1.0f, Text::sizeScale);
    return glm::vec2(TextCache::Get().Measure(GlyphRunsOf(t, t.color()), style));
}

}  // namespace eng
