#pragma once
// Text to pixels: SDL2_ttf (FreeType + HarfBuzz) with a fallback chain of
// faces so every shipped language shows — DejaVu Sans for Latin, Greek and
// Cyrillic, WenQuanYi Micro Hei for Chinese, Japanese and Korean, Loma for
// Thai. Bitmaps are cached per string, pixel size, colour runs and wrap width.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// A stretch of text in one colour (the widget's rich text already resolved).
struct GlyphRun {
    std::string text;  // UTF-8
    glm::vec4 color{1.0f};
    bool operator==(const GlyphRun&) const = default;
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    int pixelSize = 24;
    int wrapWidth = 0;                  // pixels; 0: lines only break at '\n'
    TextAlign align = TextAlign::Left;  // of the lines inside the bitmap
    float lineSpacing = 1.0f;
    bool bold = false;
};

// How a text breaks into lines and the size of the bitmap Render draws for it
// (without its pixel of air), computed without drawing.
struct TextLayout {
    struct Line {
        std::string text;  // UTF-8, as laid out (a trailing space may remain)
        int width = 0;     // pixels, trailing spaces not counted
    };
    std::vector<Line> lines;
    int lineHeight = 0;
    int width = 0, height = 0;
};

struct TextBitmap {
    std::uint64_t id = 0;  // unique for the life of the process
    int width = 0, height = 0;
    int lineHeight = 0, lines = 0;
    std::vector<std::uint8_t> rgba;  // premultiplied, rows from the top
};

class TextCache {
  public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The cache of the current engine (made on first use).
    static TextCache& Get();

    // Null when the text is empty or no font could be opened (logged once).
    const TextBitmap* Render(const std::vector<GlyphRun>& runs, const TextStyle& style);
    // Size in pixels without keeping a bitmap.
    glm::ivec2 Measure(const std::vector<GlyphRun>& runs, const TextStyle& style);
    // The lines and bitmap size Render would produce; needs fonts, not a GPU.
    TextLayout LayOut(const std::vector<GlyphRun>& runs, const TextStyle& style);

    long hits() const { return hits_; }
    long misses() const { return misses_; }
    size_t bytes() const { return bytes_; }
    // Bitmaps beyond this many bytes are dropped, least recently used first.
    size_t budget = 48u << 20;

    // The font files in fallback order, as found; empty entries were missing.
    const std::vector<std::string>& fontFiles() const { return files_; }

  private:
    struct Face;
    struct Line;
    struct Metrics {
        int ascent = 0, lineHeight = 1, glyphHeight = 1;
        int BitmapHeight(int lines) const {
            return lineHeight * (lines - 1) + (glyphHeight > lineHeight ? glyphHeight : lineHeight);
        }
    };
    // Of the face that sets the baseline; false without any font.
    bool MetricsFor(const TextStyle& style, Metrics& out);
    TTF_Font* FontFor(size_t face, int pixelSize, bool bold);
    std::vector<Line> Layout(const std::vector<GlyphRun>& runs, const TextStyle& style);
    std::unique_ptr<TextBitmap> Draw(const std::vector<Line>& lines, const TextStyle& style);

    std::vector<std::string> files_;
    std::vector<std::string> boldFiles_;
    std::unordered_map<std::uint64_t, TTF_Font*> fonts_;  // (face, size, bold)
    bool ttfReady_ = false;
    bool reported_ = false;
    using Lru = std::list<std::string>;
    struct Entry {
        std::unique_ptr<TextBitmap> bitmap;
        Lru::iterator lru;
    };
    std::unordered_map<std::string, Entry> entries_;
    Lru lru_;
    std::string key_;  // the lookup's scratch
    size_t bytes_ = 0;
    long hits_ = 0, misses_ = 0;
};

}  // namespace eng
