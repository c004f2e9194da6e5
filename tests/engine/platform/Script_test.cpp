/*
 * Follows a script from text to pointer events. ParseScript turns timed lines into ScriptActions,
 * or returns an error naming the line; ScriptPlayer takes the actions over, and each Step pushes
 * what has come due into an InputQueue, which the tests drain. Step is also given the screen size,
 * for mapping design units to pixels, and a lookup for node paths, which finds nothing in these
 * tests. Texts actions bypass the queue and are collected with TakeTextsDue. The last test
 * exercises the queue alone.
 */
#include "engine/platform/Script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <utility>

#include "engine/log/Log.h"
#include "engine/platform/Input.h"

namespace eng {
namespace {

::testing::AssertionResult Near(glm::vec2 a, glm::vec2 b) {
    if (glm::length(a - b) < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

TEST(RenderScript, ParsesTapsDragsAndQuit) {
    std::vector<ScriptAction> a;
    auto err = ParseScript(
        "# warm up\n"
        "0.5 tap 375 667\n"
        "1 tap \"Canvas/Panel/btn Ok\"\n"
        "1.5 drag 10 20 30 40 0.4   # flick\r\n"
        "2 drag Canvas/Scroll 0 -300\n"
        "\n"
        "2.5 texts /tmp/texts.txt\n"
        "3 quit\n",
        a);
    ASSERT_FALSE(err) << *err;
    // Eight lines give six actions: the comment line and the empty one add none.
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0].kind, ScriptAction::Kind::Tap);
    EXPECT_EQ(a[0].from, glm::vec2(375, 667));
    EXPECT_EQ(a[1].path, "Canvas/Panel/btn Ok");
    EXPECT_EQ(a[2].kind, ScriptAction::Kind::Drag);
    EXPECT_EQ(a[2].to, glm::vec2(30, 40));
    EXPECT_DOUBLE_EQ(a[2].duration, 0.4);
    EXPECT_EQ(a[3].path, "Canvas/Scroll");
    EXPECT_EQ(a[3].to, glm::vec2(0, -300));
    EXPECT_EQ(a[4].kind, ScriptAction::Kind::Texts);
    EXPECT_EQ(a[4].path, "/tmp/texts.txt");
    EXPECT_EQ(a[5].kind, ScriptAction::Kind::Quit);
    EXPECT_EQ(a[5].line, 8);
}

TEST(RenderScript, TextsAreDueOnceAtTheirTimeWithoutTouchingThePointer) {
    std::vector<ScriptAction> a;
    ASSERT_FALSE(ParseScript("0.5 texts before.txt\n0.5 texts again.txt\n1 quit", a));
    ScriptPlayer player(std::move(a));
    InputQueue q;
    auto none = [](std::string_view) { return std::nullopt; };
    player.Step(0.4, {750, 1334}, q, none);
    EXPECT_TRUE(player.TakeTextsDue().empty());
    // Both actions are due at 0.5, between the two steps, so one Step must deliver both, in script
    // order.
    player.Step(0.6, {750, 1334}, q, none);
    EXPECT_EQ(player.TakeTextsDue(), (std::vector<std::string>{"before.txt", "again.txt"}));
    EXPECT_TRUE(player.TakeTextsDue().empty());
    EXPECT_TRUE(q.Drain().empty());
    EXPECT_FALSE(player.quitRequested());
}

TEST(RenderScript, RefusesBadLinesNamingThem) {
    // Each expected text is the start of the message, checked with rfind at position 0. nan needs
    // its own case because it compares false with everything, so a plain test for a negative time
    // would let it through.
    const std::pair<const char*, const char*> bad[] = {
        {"tap 1 2", "line 1: a time"},
        {"1 jump 3 4", "line 1: unknown action jump"},
        {"1 tap 3", "line 1: tap wants"},
        {"1 tap 3 4 5", "line 1: tap wants"},
        {"1 drag 1 2 3", "line 1: drag wants"},
        {"1 drag 1 2 3 4 -1", "line 1: a drag cannot take negative time"},
        {"1 quit now", "line 1: quit takes nothing"},
        {"1 texts", "line 1: texts wants one file"},
        {"1 texts a.txt 2", "line 1: texts wants one file"},
        {"2 tap 1 1\n1 tap 1 1", "line 2: times must not go backwards"},
        {"-1 tap 1 1", "line 1: a time"},
        {"nan tap 1 1", "line 1: a time"},
    };
    for (auto [text, want] : bad) {
        std::vector<ScriptAction> a;
        auto err = ParseScript(text, a);
        ASSERT_TRUE(err) << text;
        EXPECT_EQ(err->rfind(want, 0), 0u) << *err;
    }
}

// The player turns actions into press, moves and release, mapped from the
// design area to the screen the way the canvases are (fitted whole and
// centred: a landscape window puts the design area in a centred column),
// across frames.
TEST(RenderScript, PlaysTapsAndDragsOverFrames) {
    struct Case {
        glm::vec2 screen;
        glm::vec2 tap, dragFrom, dragTo;  // screen pixels
    };
    // Pixels per design unit and the left edge of the design area on a screen.
    auto fit = [](glm::vec2 screen) {
        // The smaller ratio wins, so the whole design fits. 1080x2400 gives min(1.44, 1.80) = 1.44
        // and a left edge of 0; 1280x720 gives min(1.71, 0.54) = 0.5397 and a left edge of (1280 -
        // 404.8) / 2 = 437.6.
        const float s = std::min(screen.x / 750.0f, screen.y / 1334.0f);
        return std::pair{s, (screen.x - 750.0f * s) / 2};
    };
    const auto [p, pLeft] = fit({1080, 2400});  // taller than the design: full width
    const auto [l, lLeft] = fit({1280, 720});   // landscape: a centred column
    // Design x 375 is half of 750, so the tap lands mid-screen: 375 * 1.44 = 540, and 437.6 + 375
    // * 0.5397 = 640. y is scaled without an offset, so design y 0 is the top edge of the screen.
    const Case cases[] = {
        {{1080, 2400}, {540, 100 * p}, {0, 0}, {1080, 0}},
        {{1280, 720}, {640, 100 * l}, {lLeft, 0}, {lLeft + 750 * l, 0}},
    };
    EXPECT_EQ(pLeft, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        std::vector<ScriptAction> a;
        ASSERT_FALSE(ParseScript(
            "0.1 tap 375 100\n0.2 drag 0 0 750 0 0.1\n0.5 tap Missing/Node\n0.6 quit", a));
        ScriptPlayer player(std::move(a));
        ScopedLogCapture log;
        InputQueue q;
        std::vector<PointerEvent> seen;
        // The quit at 0.6 s falls due around frame 36; the limit of 60 ends the loop if it never
        // comes.
        for (int f = 0; f < 60 && !player.quitRequested(); ++f) {
            player.Step(f / 60.0, c.screen, q, [](std::string_view) { return std::nullopt; });
            for (auto& e : q.Drain()) seen.push_back(e);
        }
        EXPECT_TRUE(player.quitRequested());
        EXPECT_TRUE(player.finished());
        // Down and Up for the tap, then Down, at least one Move and Up for the drag. Must hold
        // before seen is indexed.
        ASSERT_GE(seen.size(), 5u);
        EXPECT_EQ(seen[0].phase, PointerPhase::Down);
        EXPECT_TRUE(Near(seen[0].position, c.tap));
        EXPECT_EQ(seen[1].phase, PointerPhase::Up);
        EXPECT_EQ(seen[2].phase, PointerPhase::Down);
        EXPECT_TRUE(Near(seen[2].position, c.dragFrom));
        EXPECT_EQ(seen.back().phase, PointerPhase::Up);
        EXPECT_TRUE(Near(seen.back().position, c.dragTo));
        int moves = 0;
        for (auto& e : seen) moves += e.phase == PointerPhase::Move;
        EXPECT_GE(moves, 3);  // a drag moves on every frame it lasts
        EXPECT_EQ(q.pointersDown(), 0);
        // A node that cannot be found is skipped with a line naming it.
        ASSERT_EQ(log->entries.size(), 1u);
        EXPECT_EQ(log->entries[0].message, "Script line 3: no visible node at Missing/Node");
    }
}

TEST(RenderScript, InputQueueCountsPointersDown) {
    InputQueue q;
    q.Push({PointerPhase::Down, 0, {1, 1}});
    q.Push({PointerPhase::Down, 1, {2, 2}});
    // A repeated Down for an id that is already down does not raise the count, yet the event is
    // still queued.
    q.Push({PointerPhase::Down, 1, {2, 2}});
    EXPECT_EQ(q.pointersDown(), 2);
    q.Push({PointerPhase::Cancel, 0, {1, 1}});
    EXPECT_EQ(q.pointersDown(), 1);
    EXPECT_TRUE(q.IsDown(1));
    q.PushWheel(1.5f);
    q.PushWheel(-0.5f);
    EXPECT_FLOAT_EQ(q.TakeWheel(), 1.0f);
    EXPECT_FLOAT_EQ(q.TakeWheel(), 0.0f);
    // Three Downs and the Cancel: the repeated Down is kept, and wheel steps are not among the
    // events.
    EXPECT_EQ(q.Drain().size(), 4u);
    EXPECT_TRUE(q.Drain().empty());
}

}  // namespace
}  // namespace eng
