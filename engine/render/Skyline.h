#pragma once
// Where blocks go on a texture page: the top edge of what is packed, left
// to right, and each block at the lowest place it fits (leftmost of equals).
// Sprites come in a few heights and in no order; shelves left a third of a
// page empty.

#include <vector>

namespace eng {

class Skyline {
  public:
    // The top-left corner for a w x h block on a page of the given size;
    // false when it does not fit (nothing changes then).
    bool Place(int w, int h, int pageWidth, int pageHeight, int& x, int& y);
    // The page grew to the right: the new strip is empty. Growing downwards
    // needs nothing.
    void Widen(int oldWidth, int newWidth);
    void Clear() { spans_.clear(); }

  private:
    struct Span {
        int x = 0, y = 0, width = 0;
    };
    std::vector<Span> spans_;  // empty: nothing packed yet
};

}  // namespace eng
