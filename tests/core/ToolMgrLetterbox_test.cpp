#include <gtest/gtest.h>

#include "core/ToolMgr.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/HudFixture.h"

namespace {

// The game on a screen of a given size, restored afterwards.
class Letterbox : public HudGame {
  protected:
    void TearDown() override {
        HudGame::TearDown();
        eng::Screen::width = 450;
        eng::Screen::height = 800;
    }
    void BootOn(glm::ivec2 size) {
        MakeEngine();
        eng::Screen::width = size.x;
        eng::Screen::height = size.y;
        const glm::vec2 px(size);
        eng::UiSystem::Get().SetScreenSize(px);
        eng::EventSystem::Get().SetScreenSize(px);
        Boot();
    }
    eng::InputDriver input{[this] { Frames(1); }};
};

struct ScreenCase {
    glm::ivec2 size;
    float canvasHeight;  // design units
};

// A landscape window shows the whole design height, centred; a portrait one
// keeps the design width. Taps at a node by its path and the game's own
// screen-to-design conversion agree with what is drawn.
TEST_F(Letterbox, TheDesignAreaFitsWholeAndTapsFindTheirNodes) {
    const ScreenCase cases[] = {
        {{1080, 2400}, 750.0f / 1080.0f * 2400.0f},
        // A hair wider than the design: the whole height, no sliver lost.
        {{450, 800}, 1334.0f},
        {{1280, 720}, 1334.0f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        BootOn(c.size);
        EXPECT_NEAR(ToolMgr::curWindowScaleY(), c.canvasHeight, 0.01f);

        // The top bar is on the screen, at the top of the design area.
        auto* bar =
            eng::InputDriver::FindByPath("UIRoot2D/NormalPanel/Win_TopDataWindow/Root/IncomeBg")
                ->GetComponent<eng::RectTransform>();
        const eng::Rect r = bar->canvasRect();
        EXPECT_NEAR(r.max().y, c.canvasHeight / 2 - 10.0f, 0.01f);
        const glm::vec2 topLeft = eng::UiSystem::Get().CanvasToScreen({r.x, r.max().y});
        const glm::vec2 bottomRight = eng::UiSystem::Get().CanvasToScreen({r.max().x, r.y});
        EXPECT_GE(topLeft.y, 0.0f);
        EXPECT_GE(topLeft.x, 0.0f);
        EXPECT_LE(bottomRight.x, float(c.size.x));

        // The screen point of a node converts back to where it is in the design.
        eng::Node* button = eng::InputDriver::FindByPath(kIncomeButton);
        const glm::vec2 px = eng::InputDriver::ScreenPointOf(*button);
        const glm::vec2 centre = button->GetComponent<eng::RectTransform>()->canvasRect().center();
        const glm::vec2 ui = ToolMgr::ScreenToUI(px);
        EXPECT_NEAR(ui.x, centre.x, 0.01f);
        EXPECT_NEAR(ui.y, centre.y, 0.01f);
        const glm::vec2 back = ToolMgr::UIToScreen(ui);
        EXPECT_NEAR(back.x, px.x, 0.01f);
        EXPECT_NEAR(back.y, px.y, 0.01f);

        // A tap there reaches the button: it hides while its offer is made.
        ASSERT_TRUE(input.TapNode(kIncomeButton));
        EXPECT_FALSE(button->activeSelf());
        Shutdown();
    }
}

}  // namespace
