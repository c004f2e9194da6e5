/*
 * Runs WindowControls::CheckAll over the registered windows and compares the list of problems it
 * returns, which is empty when the assets match the code. Both tests register the window
 * components before checking.
 */
#include "window_framework/WindowControls.h"

#include "support/WindowFixture.h"

namespace {

class WindowControlsTest : public WindowTest {};

TEST_F(WindowControlsTest, ShippedWindowsHaveEveryPathTheirCodeLooksUp) {
    RegisterWindowComponents();
    EXPECT_EQ(WindowControls::CheckAll(), std::vector<std::string>{});
}

TEST_F(WindowControlsTest, MissingPathsAndWrongWidgetsAreNamed) {
    RegisterWindowComponents();
    std::ofstream(contentDir() + "/ui/Win_KestovMsgTipWindow.json") << R"({
      "name": "KestovMsgTipWindow", "layer": 5, "rect": {"stretch": true},
      "components": [{"type": "KestovMsgTipWindow"}],
      "children": [{"name": "Root", "rect": {"stretch": true}, "children": [
        {"name": "imgBG", "rect": {}, "components": [{"type": "Image"}]},
        {"name": "btnClose", "rect": {}, "components": [{"type": "Button"}]}]}]})";
    // The order of the entries counts, because whole vectors are compared. imgBG exists but lacks
    // its Animator, txtTitle is absent altogether, and btnClose is complete and so is not listed.
    EXPECT_EQ(WindowControls::CheckAll(),
              (std::vector<std::string>{"ui/Win_KestovMsgTipWindow: no WindowInfo on the root",
                                        "ui/Win_KestovMsgTipWindow: Root/imgBG/txtTitle: missing",
                                        "ui/Win_KestovMsgTipWindow: Root/imgBG: no Animator"}));
}

}  // namespace
