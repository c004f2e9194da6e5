#include "engine/render/Skyline.h"

#include <gtest/gtest.h>

#include <vector>

namespace eng {
namespace {

struct Block {
    int x, y, w, h;
};

bool Overlap(const Block& a, const Block& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Grows as the renderer grows its pages: wider first, then taller.
struct Page {
    Skyline line;
    int width = 256, height = 256;
    std::vector<Block> placed;
    void Add(int w, int h) {
        int x = 0, y = 0;
        while (!line.Place(w, h, width, height, x, y)) {
            ASSERT_LT(width * height, 4096 * 4096) << w << " x " << h << " never fits";
            if (width <= height) {
                line.Widen(width, width * 2);
                width *= 2;
            } else {
                height *= 2;
            }
        }
        placed.push_back({x, y, w, h});
    }
    void ExpectDisjointInside() const {
        for (size_t i = 0; i < placed.size(); ++i) {
            const Block& b = placed[i];
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= width && b.y + b.h <= height) << i;
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(b, placed[j])) << i << " on " << j;
        }
    }
};

// The first screen's sprites in the order they are first drawn (gutters
// included), after the white block and the soft disc: on shelves they
// needed a 1024 x 1024 page for about 350 000 pixels.
TEST(Skyline, TheFirstScreensSpritesFitHalfTheLargerPage) {
    const int sizes[][2] = {{10, 10},   {68, 68},   {122, 122}, {98, 98},   {98, 98},   {130, 130},
                            {66, 42},   {66, 42},   {98, 82},   {130, 130}, {130, 130}, {98, 98},
                            {130, 130}, {122, 122}, {98, 82},   {98, 82},   {66, 66},   {130, 130},
                            {130, 130}, {130, 130}, {130, 130}, {98, 98},   {130, 130}, {66, 50},
                            {98, 98},   {130, 130}, {98, 98},   {130, 130}, {130, 130}, {130, 130}};
    Page page;
    for (const auto& s : sizes) page.Add(s[0], s[1]);
    EXPECT_EQ(page.width, 1024);
    EXPECT_EQ(page.height, 512);
    page.ExpectDisjointInside();
}

// Many blocks of mixed sizes, the page widening and deepening between them:
// none overlaps another or leaves the page.
TEST(Skyline, BlocksNeverOverlapAndStayOnThePage) {
    Page page;
    unsigned seed = 12345;
    auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + int((seed >> 16) % unsigned(hi - lo + 1));
    };
    for (int i = 0; i < 400; ++i) page.Add(next(1, 140), next(1, 140));
    page.ExpectDisjointInside();
}

TEST(Skyline, RefusesWhatCannotFitAndKeepsWhatItHas) {
    Skyline line;
    int x = -1, y = -1;
    EXPECT_FALSE(line.Place(65, 10, 64, 64, x, y));
    EXPECT_FALSE(line.Place(10, 65, 64, 64, x, y));
    EXPECT_FALSE(line.Place(0, 10, 64, 64, x, y));
    ASSERT_TRUE(line.Place(64, 60, 64, 64, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(line.Place(10, 10, 64, 64, x, y));  // 4 rows left
    ASSERT_TRUE(line.Place(64, 4, 64, 64, x, y));
    EXPECT_EQ(y, 60);
    // Widened, the new strip starts at the top.
    line.Widen(64, 128);
    ASSERT_TRUE(line.Place(64, 64, 128, 64, x, y));
    EXPECT_EQ(x, 64);
    EXPECT_EQ(y, 0);
    line.Clear();
    ASSERT_TRUE(line.Place(128, 64, 128, 64, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace eng
