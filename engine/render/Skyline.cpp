#include "engine/render/Skyline.h"

#include <algorithm>

namespace eng {

bool Skyline::Place(int w, int h, int pageWidth, int pageHeight, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > pageWidth || h > pageHeight) return false;
    if (spans_.empty()) spans_.push_back({0, 0, pageWidth});
    size_t best = spans_.size();
    int bestY = 0;
    for (size_t i = 0; i < spans_.size() && spans_[i].x + w <= pageWidth; ++i) {
        int top = 0;
        for (size_t j = i; j < spans_.size() && spans_[j].x < spans_[i].x + w; ++j)
            top = std::max(top, spans_[j].y);
        if (top + h <= pageHeight && (best == spans_.size() || top < bestY)) {
            best = i;
            bestY = top;
        }
    }
    if (best == spans_.size()) return false;
    const int left = spans_[best].x, end = left + w;
    x = left;
    y = bestY;
    // The block's top replaces the spans under it; one that reaches past it
    // keeps its rest.
    size_t covered = best;
    while (covered < spans_.size() && spans_[covered].x + spans_[covered].width <= end) ++covered;
    if (covered < spans_.size() && spans_[covered].x < end) {
        spans_[covered].width -= end - spans_[covered].x;
        spans_[covered].x = end;
    }
    const auto at = spans_.erase(spans_.begin() + long(best), spans_.begin() + long(covered));
    spans_.insert(at, Span{left, bestY + h, w});
    if (best + 1 < spans_.size() && spans_[best + 1].y == spans_[best].y) {
        spans_[best].width += spans_[best + 1].width;
        spans_.erase(spans_.begin() + long(best) + 1);
    }
    if (best > 0 && spans_[best - 1].y == spans_[best].y) {
        spans_[best - 1].width += spans_[best].width;
        spans_.erase(spans_.begin() + long(best));
    }
    return true;
}

void Skyline::Widen(int oldWidth, int newWidth) {
    if (spans_.empty() || newWidth <= oldWidth) return;
    if (spans_.back().y == 0)
        spans_.back().width += newWidth - oldWidth;
    else
        spans_.push_back({oldWidth, 0, newWidth - oldWidth});
}

}  // namespace eng
