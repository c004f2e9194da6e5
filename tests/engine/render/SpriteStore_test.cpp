#include "engine/render/SpriteStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Content.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

namespace eng {
namespace {

class RenderSprite : public ::testing::Test {
  protected:
    void SetUp() override {
        // An ofstream does not create folders, so Write needs this one to exist.
        std::filesystem::create_directories(dir / "Atlas/Pack");
        SetContentRoot(dir.path());
    }
    // The root outlives the fixture; left as it is, a later test would inherit this one's folder.
    void TearDown() override { SetContentRoot(""); }
    void Write(const std::string& rel, const std::string& bytes) {
        // Binary mode keeps the line-end bytes of the PNG signature as written. The temporary
        // stream closes at the end of the statement, so the file is complete before a store reads
        // it.
        std::ofstream(dir / rel, std::ios::binary) << bytes;
    }
    TempDir dir;
    SpriteStore store;
    ScopedLogCapture log;
};

TEST_F(RenderSprite, ShippedSpritesLoadWithSizeAndBorders) {
    SetContentRoot("");  // the build's content folder
    SpritePtr coin = store.GetSprite("Atlas/UI/coin_02");
    ASSERT_TRUE(coin) << (log->entries.empty() ? "" : log->entries[0].message);
    EXPECT_EQ(coin->name, "coin_02");
    EXPECT_EQ(coin->size, glm::vec2(128, 128));
    EXPECT_EQ(coin->border, glm::vec4(0.0f));
    SpritePtr button = store.GetSprite("Atlas/Common/btn_green");
    ASSERT_TRUE(button);
    EXPECT_GT(button->border.x, 0.0f);
    EXPECT_LT(button->border.x + button->border.z, button->size.x);
    // Premultiplied: no pixel is brighter than its coverage.
    const SpriteImage* img = store.Load("Atlas/UI/coin_02");
    ASSERT_TRUE(img);
    // Half-covered white has to be stored as 128, 128, 128, 128; with 255 in a colour channel it
    // would fail.
    for (size_t i = 0; i < img->rgba.size(); i += 4)
        ASSERT_LE(std::max({img->rgba[i], img->rgba[i + 1], img->rgba[i + 2]}), img->rgba[i + 3]);
}

// Missing, corrupt and escaping sprites: one error line each, nothing to draw,
// and asking again neither retries nor logs again.
TEST_F(RenderSprite, BadSpritesLogOnceAndGiveNothing) {
    Write("Atlas/Pack/broken.png", "\x89PNG\r\n\x1a\n this is not an image");
    const char* paths[] = {"Atlas/Pack/missing", "Atlas/Pack/broken", "../Atlas/Pack/broken",
                           "/etc/passwd", "Atlas//x"};
    for (const char* p : paths) {
        EXPECT_EQ(store.Load(p), nullptr) << p;
        EXPECT_EQ(store.GetSprite(p), nullptr) << p;
    }
    // Ten failing calls on five paths leave five entries, in the order of the paths.
    ASSERT_EQ(log->entries.size(), std::size(paths));
    for (size_t i = 0; i < std::size(paths); ++i) {
        EXPECT_EQ(log->entries[i].level, LogLevel::Error);
        EXPECT_NE(log->entries[i].message.find(paths[i]), std::string::npos)
            << log->entries[i].message;
    }
}

// Headless: the sizes the decoder finds, without a pixel; a file that is not
// a PNG is refused as the decoder refuses it.
TEST_F(RenderSprite, SizesOnlyReadsTheHeaderAndKeepsNoPixels) {
    SetContentRoot("");
    SpriteStore sizes;
    for (const char* p : {"Atlas/UI/coin_02", "Atlas/Common/btn_green", "Atlas/Common/white"}) {
        const SpriteImage* decoded = store.Load(p);
        const SpriteImage* header = sizes.Sized(p);
        ASSERT_TRUE(decoded && header) << p;
        EXPECT_EQ(header->width, decoded->width) << p;
        EXPECT_EQ(header->height, decoded->height) << p;
        EXPECT_TRUE(header->rgba.empty()) << p;
        EXPECT_EQ(sizes.GetSprite(p)->border, store.GetSprite(p)->border) << p;
    }
    SetContentRoot(dir.path());
    Write("Atlas/Pack/text.png", "not an image at all, but long enough");
    Write("Atlas/Pack/short.png", "\x89PNG\r\n\x1a\n");
    std::string zero("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\0\0\0\0\x10", 24);
    Write("Atlas/Pack/zero.png", zero);
    for (const char* p :
         {"Atlas/Pack/text", "Atlas/Pack/short", "Atlas/Pack/zero", "Atlas/Pack/none"})
        EXPECT_EQ(sizes.Sized(p), nullptr) << p;
    EXPECT_EQ(log->entries.size(), 4u);
}

// What a renderer sees: sizes from the header with no pixel decoded, then the
// pixels Load gives, decoded on demand and kept nowhere in the store; a file
// whose header is sound but whose body is not keeps its size for layout and
// gives nothing to draw, with one error however often it is asked.
TEST_F(RenderSprite, SizedDecodesNothingUntilAskedAndThenTheSamePixels) {
    SetContentRoot("");
    SpriteStore decoded;
    for (const char* p : {"Atlas/UI/coin_02", "Atlas/Common/btn_green"}) {
        const SpriteImage* sized = store.Sized(p);
        const SpriteImage* full = decoded.Load(p);
        ASSERT_TRUE(sized && full) << p;
        EXPECT_EQ(sized->width, full->width) << p;
        EXPECT_EQ(sized->height, full->height) << p;
        EXPECT_TRUE(sized->rgba.empty()) << p;
        std::vector<std::uint8_t> pixels;
        ASSERT_TRUE(store.Decode(*sized, pixels)) << p;
        EXPECT_EQ(pixels, full->rgba) << p;
        EXPECT_TRUE(store.Sized(p)->rgba.empty()) << p;
        EXPECT_EQ(store.Sized(p), sized) << p;
    }
    SetContentRoot(dir.path());
    std::string damaged("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x03", 24);
    Write("Atlas/Pack/damaged.png", damaged + "the pixels are gone");
    const SpriteImage* sized = store.Sized("Atlas/Pack/damaged");
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->width, 2);
    EXPECT_EQ(sized->height, 3);
    ASSERT_TRUE(store.GetSprite("Atlas/Pack/damaged"));
    std::vector<std::uint8_t> pixels;
    EXPECT_FALSE(store.Decode(*sized, pixels));
    EXPECT_FALSE(store.Decode(*sized, pixels));
    EXPECT_EQ(store.Load("Atlas/Pack/damaged"), nullptr);
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_NE(log->entries[0].message.find("Atlas/Pack/damaged"), std::string::npos);
}

TEST_F(RenderSprite, BordersComeFromThePackSlicesFile) {
    SetContentRoot("");
    std::filesystem::copy_file(std::filesystem::path(ContentRoot()) / "Atlas/Common/white.png",
                               dir / "Atlas/Pack/w.png");
    std::filesystem::copy_file(dir / "Atlas/Pack/w.png", dir / "Atlas/Pack/v.png");
    SetContentRoot(dir.path());
    // Keys are sprite names without the extension. The entry for v is not four numbers, so v still
    // loads, with no border, and accounts for the one log line.
    Write("Atlas/Pack/slices.json", R"({"w": [1, 2, 3, 4], "v": "wide"})");
    SpritePtr w = store.GetSprite("Atlas/Pack/w");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->border, glm::vec4(1, 2, 3, 4));
    SpritePtr v = store.GetSprite("Atlas/Pack/v");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->border, glm::vec4(0.0f));
    ASSERT_EQ(log->entries.size(), 1u);
    EXPECT_NE(log->entries[0].message.find("slices.json"), std::string::npos);
}

}  // namespace
}  // namespace eng
