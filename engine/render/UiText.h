#pragma once
// A Text widget in the text cache's terms. The UI pass draws with these, and
// layout and the window checks measure with them, so all three agree on
// where a text breaks and how much room it takes.

#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/TextCache.h"
#include "engine/ui/Graphic.h"

namespace eng {

// The widget's runs; runs without a colour of their own take `baseColor`.
std::vector<GlyphRun> GlyphRunsOf(const Text& t, const glm::vec4& baseColor);

// The style drawn at `pixelsPerUnit` screen pixels per local unit of the
// widget: lines wrap at the rectangle's width, and the size is the widget's
// times Text::sizeScale as far as the rectangle has room for it.
TextStyle DrawStyleOf(const Text& t, float pixelsPerUnit);

// Preferred size for layout (Text::measurer): unwrapped, one pixel per unit,
// at the full Text::sizeScale.
glm::vec2 MeasureText(const Text& t);

}  // namespace eng
