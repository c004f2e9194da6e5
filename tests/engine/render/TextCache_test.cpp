/*
 * Draws coloured runs of text into bitmaps and checks the ink, the line breaks and the caching.
 * Render hands out a pointer to a bitmap the cache owns, or null when there is nothing to draw,
 * while LayOut gives the lines and sizes without pixels, so the two must agree. A fresh cache per
 * test lets the hit and miss counts be compared with exact numbers.
 */
#include "engine/render/TextCache.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Coverage: how many pixels of the bitmap have ink.
int Ink(const TextBitmap& b) {
    // Starting at byte 3 and stepping by 4 visits the alpha of each pixel; the threshold of 64
    // leaves out faint edge pixels.
    int n = 0;
    for (size_t i = 3; i < b.rgba.size(); i += 4) n += b.rgba[i] > 64;
    return n;
}

class RenderText : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty entry stands for a font that was not found. Skipping in SetUp keeps the test
        // body from running, so a machine without the fonts reports a skip and not a failure.
        for (const auto& f : cache.fontFiles())
            if (f.empty()) GTEST_SKIP() << "a font package is missing (see the logged error)";
    }
    TextCache cache;
};

// Every shipped language draws ink, through the fallback faces where DejaVu
// has no glyphs (Chinese, Japanese, Korean, Thai).
TEST_F(RenderText, EveryShippedLanguageDraws) {
    const char* samples[] = {"English",          "简体中文",   "繁體中文",         "Deutsch Größe",
                             "Español ñ",        "français ç", "Bahasa Indonesia", "Italiano",
                             "日本語のテキスト", "한국어",     "português ã",      "русский",
                             "ไทย ภาษา",         "Türk İ ş",   "Tiếng Việt"};
    TextStyle style;
    style.pixelSize = 24;
    // This pointer is read again after each later Render, so it depends on the cache still holding
    // the bitmap; a small budget would break that.
    const TextBitmap* latin = cache.Render({{"English", {1, 1, 1, 1}}}, style);
    ASSERT_TRUE(latin);
    for (const char* s : samples) {
        const TextBitmap* b = cache.Render({{s, {1, 1, 1, 1}}}, style);
        ASSERT_TRUE(b) << s;
        EXPECT_GT(Ink(*b), 40) << s;
        // A glyph-less box would not reach the line's height range of real text.
        EXPECT_EQ(b->height, latin->height) << s;
    }
}

TEST_F(RenderText, RunsKeepTheirColours) {
    TextStyle style;
    style.pixelSize = 32;
    const TextBitmap* b = cache.Render({{"RED", {1, 0, 0, 1}}, {"BLUE", {0, 0, 1, 1}}}, style);
    ASSERT_TRUE(b);
    // Left third is red ink, right part blue ink (premultiplied pixels).
    int red = 0, blue = 0;
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x) {
            const std::uint8_t* p = &b->rgba[(size_t(y) * size_t(b->width) + size_t(x)) * 4];
            // Premultiplied edge pixels are darker than their run's colour: red at half coverage
            // is about 128, 0, 0, 128 and would miss the limit of 200. So thin coverage is left
            // out.
            if (p[3] < 200) continue;
            // The middle third is not judged, because the border between the two words falls
            // there.
            if (x < b->width / 3) red += p[0] > 200 && p[2] < 40;
            if (x > b->width * 2 / 3) blue += p[2] > 200 && p[0] < 40;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
}

TEST_F(RenderText, WrapsAtTheWidthAndAtNewlines) {
    TextStyle style;
    style.pixelSize = 20;
    const TextBitmap* one = cache.Render({{"one two three four five six", {1, 1, 1, 1}}}, style);
    // The text stays the same and the wrap width changes, so this also fails if the cache ignores
    // the width and returns the one-line bitmap.
    style.wrapWidth = 80;
    const TextBitmap* wrapped =
        cache.Render({{"one two three four five six", {1, 1, 1, 1}}}, style);
    ASSERT_TRUE(one && wrapped);
    EXPECT_EQ(one->lines, 1);
    EXPECT_GT(wrapped->lines, 2);
    // Render adds a pixel on each side, so lines of up to 80 give a bitmap of up to 82.
    EXPECT_LE(wrapped->width, 80 + 2);
    // Chinese has no spaces and still wraps.
    const TextBitmap* cjk = cache.Render({{"训练你的奶牛训练你的奶牛", {1, 1, 1, 1}}}, style);
    ASSERT_TRUE(cjk);
    EXPECT_GT(cjk->lines, 1);
    EXPECT_LE(cjk->width, 80 + 2);
    // Without a wrap width the count comes from the newlines alone: a, b, an empty line and c make
    // 4.
    style.wrapWidth = 0;
    const TextBitmap* lines = cache.Render({{"a\nb\n\nc", {1, 1, 1, 1}}}, style);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->lines, 4);
}

// Layout checks compare rectangles with LayOut; it must size what Render draws.
TEST_F(RenderText, LayOutSizesWhatRenderDraws) {
    struct Case {
        const char* text;
        int px, wrap;
        float spacing;
        bool bold;
    } cases[] = {
        {"Claim", 34, 0, 1.0f, false},
        {"Your gym earned while you were away", 28, 520, 1.0f, false},
        {"Твой зал заработал, пока тебя не было", 28, 300, 1.5f, true},
        {"你不在时，健身房也在赚钱", 28, 120, 1.0f, false},
        {"Unbreakablewordwiderthanthewrap ok", 24, 60, 0.8f, false},
        {"a\nb\n\nc", 20, 0, 1.0f, false},
    };
    for (const auto& c : cases) {
        TextStyle style;
        style.pixelSize = c.px;
        style.wrapWidth = c.wrap;
        style.lineSpacing = c.spacing;
        style.bold = c.bold;
        const TextLayout lay = cache.LayOut({{c.text, {1, 1, 1, 1}}}, style);
        const TextBitmap* b = cache.Render({{c.text, {1, 1, 1, 1}}}, style);
        ASSERT_TRUE(b) << c.text;
        EXPECT_EQ(int(lay.lines.size()), b->lines) << c.text;
        EXPECT_EQ(lay.width + 2, b->width) << c.text;  // a pixel of air each side
        EXPECT_EQ(lay.height, b->height) << c.text;
        EXPECT_EQ(lay.lineHeight, b->lineHeight) << c.text;
    }
    // The long word stays whole and sticks out of its wrap width.
    TextStyle narrow;
    narrow.pixelSize = 24;
    narrow.wrapWidth = 60;
    const TextLayout word =
        cache.LayOut({{"Unbreakablewordwiderthanthewrap ok", {1, 1, 1, 1}}}, narrow);
    ASSERT_EQ(word.lines.size(), 2u);
    // The space at the break stays in the first line's text, and the second line holds the rest.
    EXPECT_EQ(word.lines[0].text, "Unbreakablewordwiderthanthewrap ");
    EXPECT_GT(word.lines[0].width, 60);
    EXPECT_TRUE(cache.LayOut({{"", {1, 1, 1, 1}}}, narrow).lines.empty());
}

TEST_F(RenderText, CachesPerStringSizeAndColour) {
    TextStyle style;
    const TextBitmap* a = cache.Render({{"Coins", {1, 1, 1, 1}}}, style);
    EXPECT_EQ(cache.misses(), 1);
    // Equal pointers show that no second bitmap was made. The new size and the new colour below
    // each add a miss, which brings the count from 1 to 3.
    EXPECT_EQ(cache.Render({{"Coins", {1, 1, 1, 1}}}, style), a);
    EXPECT_EQ(cache.hits(), 1);
    style.pixelSize = 40;
    EXPECT_NE(cache.Render({{"Coins", {1, 1, 1, 1}}}, style), a);
    EXPECT_NE(cache.Render({{"Coins", {1, 0, 0, 1}}}, style), a);
    EXPECT_EQ(cache.misses(), 3);
    EXPECT_EQ(cache.Render({}, style), nullptr);
    EXPECT_EQ(cache.Render({{"", {1, 1, 1, 1}}}, style), nullptr);
}

TEST_F(RenderText, DropsOldBitmapsPastTheBudget) {
    cache.budget = 1;  // every new bitmap pushes the last one out
    TextStyle style;
    cache.Render({{"first", {1, 1, 1, 1}}}, style);
    cache.Render({{"second", {1, 1, 1, 1}}}, style);
    cache.Render({{"first", {1, 1, 1, 1}}}, style);
    // The second request for "first" misses again because "second" pushed it out. The newest
    // bitmap stays even though it is larger than the budget, so bytes is above zero.
    EXPECT_EQ(cache.misses(), 3);
    EXPECT_GT(cache.bytes(), 0u);
}

TEST_F(RenderText, MalformedUtf8DrawsReplacementsNotGarbage) {
    TextStyle style;
    // The bytes ff and fe do not occur in valid UTF-8. The letters on both sides of them must
    // still be drawn.
    const TextBitmap* b = cache.Render({{std::string("ok\xff\xfe ok", 7), {1, 1, 1, 1}}}, style);
    ASSERT_TRUE(b);
    EXPECT_GT(Ink(*b), 10);
}

}  // namespace
}  // namespace eng
