#pragma once
// One segment of the prize wheel: a node turned to its place on the wheel,
// with the prize's icon ("Image") and amount ("Text") along its axis. The
// optional "Wedge" (a radially filled disc) is cut to the number of segments
// the wheel shows, a little short, so that the wheel's face between two
// wedges draws the divider.

#include "economy/SpinInfo.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widgets.h"

class SpinView {
  public:
    static constexpr const char* ICON_PATH = "Image";
    static constexpr const char* COUNT_PATH = "Text";
    static constexpr const char* WEDGE_PATH = "Wedge";
    // Degrees of the wheel's face left between two wedges.
    static constexpr float GAP = 2.0f;

    explicit SpinView(eng::Node* itemGO);

    eng::Handle<eng::Node> ItemGO;
    eng::Handle<eng::Image> imgIcon;
    eng::Handle<eng::Text> txtCount;
    const SpinInfo* spinInfo = nullptr;
    float angle = 0.0f;

    // Turns the segment to `angle` degrees and shows the prize.
    void SetData(const SpinInfo* info, float angle);
    // The wedge for a wheel of `count` segments.
    void SetSlice(int count);
    // Hides the segment (the table has fewer rows than the wheel has nodes).
    void Clear();
};
