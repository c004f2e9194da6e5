/*
 * Checks how the global text scale changes the pixel size a Text is drawn at. DrawStyleOf picks
 * the size from the font size, the scale, the pixels per unit and the room in the text's
 * rectangle; Fits lays the result out again to prove that it stays inside.
 */
#include "engine/render/UiText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

class LargeText : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& f : TextCache::Get().fontFiles())
            if (f.empty()) GTEST_SKIP() << "a font package is missing (see the logged error)";
    }
    // The scale is static, so it would carry over into later tests.
    void TearDown() override { Text::sizeScale = 1.0f; }

    Text* Make(glm::vec2 size, const std::string& text, int fontSize = 30) {
        Node* n =
            engine.scenes().active().AddRoot(std::make_unique<Node>("T" + std::to_string(++made_)));
        n->AddComponent<RectTransform>()->SetSizeDelta(size);
        Text* t = n->AddComponent<Text>();
        t->fontSize = fontSize;
        t->SetText(text);
        return t;
    }
    static bool Fits(const Text& t) {
        const TextLayout lay =
            TextCache::Get().LayOut(GlyphRunsOf(t, t.color()), DrawStyleOf(t, 1));
        const Rect& rc = t.rectTransform()->rect();
        return float(lay.width) <= rc.width && float(lay.height) <= rc.height;
    }
    Engine engine;
    int made_ = 0;
};

TEST_F(LargeText, ATextWithRoomGrowsByTheWholeScale) {
    Text* t = Make({400, 100}, "Gold");
    EXPECT_EQ(DrawStyleOf(*t, 1).pixelSize, 30);
    Text::sizeScale = 1.25f;
    // 30 * 1.25 is 37.5, which rounds to 38. At two pixels per unit the result is 75 and not 76,
    // so rounding comes after both factors.
    EXPECT_EQ(DrawStyleOf(*t, 1).pixelSize, 38);
    // Twice the pixels per unit, twice the pixels.
    EXPECT_EQ(DrawStyleOf(*t, 2).pixelSize, 75);
    EXPECT_GT(MeasureText(*t).x, 0.0f);
}

TEST_F(LargeText, ATightTextGrowsOnlyAsFarAsItStillFitsAndNeverShrinks) {
    Text* probe = Make({2000, 100}, "Settings");
    // Measured while the scale is still 1, so the widths below relate to the normal size.
    const float natural = MeasureText(*probe).x;
    // Room for about a tenth more than the normal size.
    Text* tight = Make({natural * 1.1f, 60}, "Settings");
    // Not even room for the normal size.
    Text* over = Make({natural * 0.5f, 40}, "Settings");
    Text::sizeScale = 1.25f;
    const int grown = DrawStyleOf(*tight, 1).pixelSize;
    // A tenth more room allows about 33, between the normal 30 and the full 38.
    EXPECT_GT(grown, 30);
    EXPECT_LT(grown, 38);
    EXPECT_TRUE(Fits(*tight));
    EXPECT_EQ(DrawStyleOf(*over, 1).pixelSize, 30);
    // A new text is fitted again, not served the last one's size.
    tight->SetText("S");
    EXPECT_EQ(DrawStyleOf(*tight, 1).pixelSize, 38);
}

}  // namespace
}  // namespace eng
