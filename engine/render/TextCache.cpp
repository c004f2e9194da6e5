#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/assets/Content.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

struct FaceSpec {
    const char* name;
    const char* file;       // under content/fonts/ or the system folder
    const char* systemDir;  // Debian's font package folder
    const char* boldFile;   // empty: no bold face
    const char* package;
};

// Fallback order: a character is drawn with the first face that has it.
constexpr FaceSpec kFaces[] = {
    {"DejaVu Sans", "DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/", "DejaVuSans-Bold.ttf",
     "fonts-dejavu-core"},
    {"WenQuanYi Micro Hei", "wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/", "",
     "fonts-wqy-microhei"},
    {"Loma", "Loma.ttf", "/usr/share/fonts/truetype/tlwg/", "Loma-Bold.ttf", "fonts-tlwg-loma-ttf"},
};

// Looks in the content folder first, so a shipped font wins over the system's. An empty result
// means "not there"; the error_code overloads keep a failed lookup from throwing.
std::string FindFont(const char* file, const char* systemDir) {
    if (!*file) return {};
    std::error_code ec;
    std::string local = ContentRoot() + "/fonts/" + file;
    if (std::filesystem::is_regular_file(local, ec)) return local;
    std::string sys = std::string(systemDir) + file;
    if (std::filesystem::is_regular_file(sys, ec)) return sys;
    return {};
}

// Decodes one UTF-8 sequence; malformed bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence. For
    // E4 B8 AD, E4 >> 4 is 14, so the length is 3 and cp goes 0x04, 0x138, 0x4E2D.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // i moves forward even on bad or cut-off input; the caller's loop relies on this to end.
    if (len == 0 || i + size_t(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        auto b = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((b >> 6) != 2) {
            // Skips the lead byte alone, so the byte that broke the sequence is decoded afresh and
            // a good character after it survives.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += size_t(len);
    return cp;
}

// The reverse of NextCodepoint. The U+FFFD put in for a bad byte comes out as EF BF BD, so SDL_ttf
// gets a well-formed replacement.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Scripts written without spaces may break between any two characters.
bool BreaksAnywhere(char32_t cp) {
    // Hangul syllables (U+AC00 on) lie outside these ranges, so Korean text breaks at its spaces.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

// Shared by all caches, which keeps ids unique across them. It starts at 1, so 0 stays the id of a
// TextBitmap that was not drawn.
std::atomic<std::uint64_t> g_nextBitmap{1};

}  // namespace

// One laid-out line. Its width leaves out spaces at the end, so it can be less than the sum of its
// segments' widths.
struct TextCache::Line {
    // A stretch with one face and one colour, drawn by one SDL_ttf call. x counts from the line's
    // own left edge, before alignment.
    struct Segment {
        size_t face;
        glm::vec4 color;
        std::string text;
        int x = 0, width = 0;
    };
    std::vector<Segment> segments;
    int width = 0;
};

TextCache::TextCache() {
    for (const auto& f : kFaces) {
        // Both lists get an entry for every face, empty when missing, so an index into kFaces is
        // valid in both.
        files_.push_back(FindFont(f.file, f.systemDir));
        boldFiles_.push_back(FindFont(f.boldFile, f.systemDir));
    }
    ttfReady_ = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ttfReady_)
        Log::Error(std::string("Text cannot be drawn: SDL_ttf did not start: ") + TTF_GetError());
    for (size_t i = 0; i < files_.size(); ++i)
        if (files_[i].empty())
            Log::Error(std::string("Font ") + kFaces[i].name + " (" + kFaces[i].file +
                       ") not found in " + ContentRoot() + "/fonts/ or " + kFaces[i].systemDir +
                       "; install " + kFaces[i].package);
}

TextCache::~TextCache() {
    // Fonts must be closed while SDL_ttf still runs. Null entries are remembered failures to open.
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

TextCache& TextCache::Get() {
    Engine& e = Engine::Get();
    if (TextCache* t = e.Find<TextCache>()) return *t;
    return e.Emplace<TextCache>();
}

TTF_Font* TextCache::FontFor(size_t face, int pixelSize, bool bold) {
    if (!ttfReady_ || face >= files_.size()) return nullptr;
    // Bold is dropped before the key is built, so a face without a bold file shares one font
    // between both styles.
    bold = bold && !boldFiles_[face].empty();
    const std::string& file = bold ? boldFiles_[face] : files_[face];
    if (file.empty()) return nullptr;
    // Size fills the low 32 bits, bold is bit 32 and the face starts at bit 33: face 2, bold, size
    // 24 gives 0x500000018.
    std::uint64_t key =
        (std::uint64_t(face) << 33) | (std::uint64_t(bold) << 32) | std::uint32_t(pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file.c_str(), pixelSize, 0);
    if (!f)
        Log::Error("Font " + file + " cannot be opened: " + TTF_GetError());
    else
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A null is stored too, so a file that cannot be opened is tried and logged once per key
    // instead of on each lookup.
    fonts_[key] = f;
    return f;
}

// Works in two passes: the first decodes the runs into characters with a face each, the second
// gathers words and places them on lines. The result has at least one line, even for empty text.
std::vector<TextCache::Line> TextCache::Layout(const std::vector<GlyphRun>& runs,
                                               const TextStyle& style) {
    // Draw, MetricsFor and Measure clamp the same way; a different range here would place glyphs
    // by widths of another size.
    const int px = std::clamp(style.pixelSize, 1, 512);
    TTF_Font* primary = FontFor(0, px, style.bold);
    // Characters with their face; a break opportunity before each "unit".
    struct Ch {
        char32_t cp;
        size_t face;
        size_t run;
    };
    std::vector<Ch> chars;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        for (size_t i = 0; i < s.size();) {
            char32_t cp = NextCodepoint(s, i);
            // Dropping '\r' makes "\r\n" a single line break.
            if (cp == '\r') continue;
            size_t face = 0;
            // White space takes the face of the character before it, so a space does not split a
            // segment. At the start of the text it gets face 0.
            bool spaceLike = cp == ' ' || cp == '\n' || cp == '\t';
            if (spaceLike && !chars.empty()) {
                face = chars.back().face;
            } else if (!spaceLike) {
                // files_.size() stands for "not found yet" and ends the search at the first face
                // with the glyph.
                face = files_.size();
                for (size_t f = 0; f < files_.size() && face == files_.size(); ++f) {
                    TTF_Font* font = FontFor(f, px, style.bold);
                    if (font && TTF_GlyphIsProvided32(font, Uint32(cp))) face = f;
                }
                // When no face has the character, it goes to face 0, or to face 1 if face 0 cannot
                // be opened.
                if (face == files_.size()) face = primary ? 0 : 1;
                // Combining marks stay with the face of their base letter.
                if (!chars.empty() &&
                    ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0E31 && cp <= 0x0E4E))) {
                    // In a segment of its own the mark would be shaped without its base. It moves
                    // only if the base's face has the glyph.
                    TTF_Font* prev = FontFor(chars.back().face, px, style.bold);
                    if (prev && TTF_GlyphIsProvided32(prev, Uint32(cp))) face = chars.back().face;
                }
            }
            // A tab becomes one space, so it also allows a break and is trimmed at a line's end.
            chars.push_back({cp == '\t' ? U' ' : cp, face, r});
        }
    }
    // Measures the whole string, so kerning and shaping count. Text whose font cannot be opened is
    // 0 wide.
    auto width = [&](size_t face, const std::string& text) {
        TTF_Font* f = FontFor(face, px, style.bold);
        int w = 0, h = 0;
        if (f && !text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return w;
    };
    // Words: runs of characters between break opportunities, split by face and colour.
    std::vector<Line> lines(1);
    // A word can hold several segments, since its face or colour may change midway without
    // allowing a break there.
    std::vector<Line::Segment> word;
    int wordWidth = 0;
    // Joins the word to the line's last segment when face and colour match, so plain text ends up
    // as one segment shaped in one piece.
    auto wordToLine = [&](bool trailingSpaceOnly) {
        Line& line = lines.back();
        for (auto& seg : word) {
            if (!line.segments.empty() && line.segments.back().face == seg.face &&
                line.segments.back().color == seg.color)
                line.segments.back().text += seg.text;
            else
                line.segments.push_back(seg);
        }
        (void)trailingSpaceOnly;
        word.clear();
        wordWidth = 0;
    };
    // Places segments left to right, then trims the last one. If "two " starts at 40 and "two" is
    // 30 wide, the line's width is 70 however wide the space is.
    auto measureLine = [&](Line& line) {
        int x = 0;
        for (auto& seg : line.segments) {
            seg.x = x;
            seg.width = width(seg.face, seg.text);
            x += seg.width;
        }
        // Spaces at the end of a line take no room when aligning.
        line.width = x;
        if (!line.segments.empty()) {
            auto& last = line.segments.back();
            std::string trimmed = last.text;
            while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
            if (trimmed.size() != last.text.size()) line.width = last.x + width(last.face, trimmed);
        }
    };
    // Measures a copy, leaving the real line untouched. The word's closing space is trimmed, so it
    // cannot push a fitting word to the next line.
    auto lineWidthWith = [&]() {
        Line probe = lines.back();
        for (auto& seg : word) probe.segments.push_back(seg);
        measureLine(probe);
        return probe.width;
    };
    // The check for an empty line keeps a word wider than wrapWidth whole on a line of its own.
    // With no word pending this does nothing, so it may be called at any break.
    auto endWord = [&] {
        if (word.empty()) return;
        if (style.wrapWidth > 0 && !lines.back().segments.empty() &&
            lineWidthWith() > style.wrapWidth) {
            // A line is measured when it is closed: here, at '\n' and after the last character.
            // Its x and width values are not final before that.
            measureLine(lines.back());
            lines.emplace_back();
            // A new line does not start with the spaces that ended the word before.
            while (!word.empty() && word.front().text.find_first_not_of(' ') == std::string::npos)
                word.erase(word.begin());
        }
        wordToLine(false);
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const Ch& c = chars[i];
        if (c.cp == '\n') {
            // The pending word belongs to the line being closed. A '\n' at the end of the text
            // leaves an empty last line: "a\n" gives two.
            endWord();
            measureLine(lines.back());
            lines.emplace_back();
            continue;
        }
        // Breaking before and after such a character makes it a word by itself: "ab中c" becomes
        // "ab", "中" and "c".
        if (BreaksAnywhere(c.cp)) endWord();
        const glm::vec4& color = runs[c.run].color;
        if (word.empty() || word.back().face != c.face || word.back().color != color)
            word.push_back({c.face, color, {}, 0, 0});
        AppendUtf8(word.back().text, c.cp);
        // A space stays with the word it ends: "go on" becomes "go " and "on".
        if (c.cp == ' ' || BreaksAnywhere(c.cp)) endWord();
    }
    endWord();
    measureLine(lines.back());
    (void)wordWidth;
    return lines;
}

bool TextCache::MetricsFor(const TextStyle& style, Metrics& out) {
    const int px = std::clamp(style.pixelSize, 1, 512);
    TTF_Font* primary = FontFor(0, px, style.bold);
    // Face 1 sets the baseline when face 0 cannot be opened, matching the fallback in Layout.
    if (!primary) primary = FontFor(1, px, style.bold);
    if (!primary) return false;
    out.ascent = TTF_FontAscent(primary);
    // At least 1, so a tiny or negative lineSpacing cannot stack lines upwards. A line skip of 28
    // with spacing 1.5 gives 42.
    out.lineHeight =
        std::max(1, int(std::lround(float(TTF_FontLineSkip(primary)) * style.lineSpacing)));
    out.glyphHeight = TTF_FontHeight(primary);
    return true;
}

std::unique_ptr<TextBitmap> TextCache::Draw(const std::vector<Line>& lines,
                                            const TextStyle& style) {
    const int px = std::clamp(style.pixelSize, 1, 512);
    Metrics m;
    if (!MetricsFor(style, m)) return nullptr;
    const int ascent = m.ascent, lineHeight = m.lineHeight;
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // The last line gets the full glyph height if that exceeds the line height: 3 lines of 20 with
    // glyphs 28 high need 20 * 2 + 28 = 68.
    int h = m.BitmapHeight(int(lines.size()));
    // Blank text has no width, so it yields null even when fonts are there.
    if (w <= 0 || h <= 0) return nullptr;
    auto bm = std::make_unique<TextBitmap>();
    bm->id = g_nextBitmap++;
    bm->width = w + 2;  // a pixel of air: antialiased edges are not cut
    bm->height = h;
    bm->lineHeight = lineHeight;
    bm->lines = int(lines.size());
    bm->rgba.assign(size_t(bm->width) * size_t(bm->height) * 4, 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        int offset = style.align == TextAlign::Left     ? 0
                     : style.align == TextAlign::Center ? (w - line.width) / 2
                                                        : (w - line.width);
        int top = int(li) * lineHeight;
        for (const auto& seg : line.segments) {
            if (seg.text.find_first_not_of(' ') == std::string::npos) continue;
            TTF_Font* f = FontFor(seg.face, px, style.bold);
            if (!f) continue;
            SDL_Color white{255, 255, 255, 255};
            // Drawn in white because only the alpha is read back as coverage; the segment's colour
            // is applied while blending.
            SDL_Surface* raw = TTF_RenderUTF8_Blended(f, seg.text.c_str(), white);
            if (!raw) continue;
            // On little-endian machines this format stores bytes as R, G, B, A, which is why alpha
            // is read at offset 3 below.
            SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(raw);
            if (!s) continue;
            // Fallback faces sit on the primary face's baseline.
            int y0 = top + ascent - TTF_FontAscent(f);
            int x0 = 1 + offset + seg.x;
            SDL_LockSurface(s);
            const float cr = seg.color.r, cg = seg.color.g, cb = seg.color.b, ca = seg.color.a;
            for (int y = 0; y < s->h; ++y) {
                int ty = y0 + y;
                if (ty < 0 || ty >= bm->height) continue;
                const auto* row =
                    static_cast<const std::uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    int tx = x0 + x;
                    if (tx < 0 || tx >= bm->width) continue;
                    float a = float(row[x * 4 + 3]) / 255.0f * ca;
                    if (a <= 0.0f) continue;
                    std::uint8_t* d =
                        bm->rgba.data() + (size_t(ty) * size_t(bm->width) + size_t(tx)) * 4;
                    // "over" in premultiplied space: overlapping glyphs keep their coverage.
                    float inv = 1.0f - a;
                    // Two white layers of coverage 0.5 give 127, then 127.5 + 63.5 = 191. The min
                    // keeps a colour component above 1 from overflowing the byte.
                    d[0] = std::uint8_t(std::min(255.0f, cr * a * 255.0f + float(d[0]) * inv));
                    d[1] = std::uint8_t(std::min(255.0f, cg * a * 255.0f + float(d[1]) * inv));
                    d[2] = std::uint8_t(std::min(255.0f, cb * a * 255.0f + float(d[2]) * inv));
                    d[3] = std::uint8_t(std::min(255.0f, a * 255.0f + float(d[3]) * inv));
                }
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
    }
    return bm;
}

namespace {
// Into the caller's string, whose capacity stays: a text already drawn is
// found without allocating.
void CacheKey(const std::vector<GlyphRun>& runs, const TextStyle& style, std::string& key) {
    key.clear();
    auto put = [&](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
    put(&style.pixelSize, sizeof style.pixelSize);
    put(&style.wrapWidth, sizeof style.wrapWidth);
    put(&style.align, sizeof style.align);
    put(&style.lineSpacing, sizeof style.lineSpacing);
    put(&style.bold, sizeof style.bold);
    for (const auto& r : runs) {
        std::uint8_t c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = std::uint8_t(std::clamp(r.color[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        put(c, 4);
        auto n = std::uint32_t(r.text.size());
        put(&n, sizeof n);
        key += r.text;
    }
}
}  // namespace

const TextBitmap* TextCache::Render(const std::vector<GlyphRun>& runs, const TextStyle& style) {
    bool empty = true;
    for (const auto& r : runs) empty = empty && r.text.empty();
    if (empty) return nullptr;
    CacheKey(runs, style, key_);
    const std::string& key = key_;
    if (auto it = entries_.find(key); it != entries_.end()) {
        ++hits_;
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return it->second.bitmap.get();
    }
    ++misses_;
    auto bm = Draw(Layout(runs, style), style);
    if (!bm) {
        if (!reported_ && files_[0].empty() && files_[1].empty()) {
            reported_ = true;
            Log::Error("Text cannot be drawn: no font was found");
        }
        return nullptr;
    }
    bytes_ += bm->rgba.size();
    lru_.push_front(key);
    auto& e = entries_[key];
    e.bitmap = std::move(bm);
    e.lru = lru_.begin();
    const TextBitmap* out = e.bitmap.get();
    while (bytes_ > budget && lru_.size() > 1) {
        auto victim = entries_.find(lru_.back());
        bytes_ -= victim->second.bitmap->rgba.size();
        entries_.erase(victim);
        lru_.pop_back();
    }
    return out;
}

// Empty text still measures one line high, since Layout returns one line. Without the primary font
// the pixel size serves as line height.
glm::ivec2 TextCache::Measure(const std::vector<GlyphRun>& runs, const TextStyle& style) {
    auto lines = Layout(runs, style);
    const int px = std::clamp(style.pixelSize, 1, 512);
    TTF_Font* primary = FontFor(0, px, style.bold);
    int lineHeight =
        primary ? int(std::lround(float(TTF_FontLineSkip(primary)) * style.lineSpacing)) : px;
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return {w, lineHeight * int(lines.size())};
}

TextLayout TextCache::LayOut(const std::vector<GlyphRun>& runs, const TextStyle& style) {
    TextLayout out;
    bool empty = true;
    for (const auto& r : runs) empty = empty && r.text.empty();
    Metrics m;
    // No lines in the result tells the caller that nothing could be measured; FittedSize depends
    // on this.
    if (empty || !MetricsFor(style, m)) return out;
    for (const Line& l : Layout(runs, style)) {
        TextLayout::Line line;
        for (const auto& seg : l.segments) line.text += seg.text;
        line.width = l.width;
        out.width = std::max(out.width, l.width);
        out.lines.push_back(std::move(line));
    }
    out.lineHeight = m.lineHeight;
    out.height = m.BitmapHeight(int(out.lines.size()));
    return out;
}

}  // namespace eng
