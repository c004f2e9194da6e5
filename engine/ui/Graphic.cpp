/*
 * Works out what drawing, hit testing and layout need from widgets. Graphic walks from its node to
 * the root to gather group opacity, clip rectangles and raycast filters, so these follow the tree
 * as it is at the call. Image derives its layout sizes and drawn rectangle from the sprite's size
 * and borders. Text splits its string into coloured runs when it is set, then marks the layout for
 * rebuild; size queries read those runs.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetValues.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"

namespace eng {

// ----------------------------------------------------------------- Graphic

RectTransform* Graphic::rectTransform() const {
    // Null while the component has no node or the node has no RectTransform, so callers check it.
    return node() ? node()->GetComponent<RectTransform>() : nullptr;
}

glm::vec4 Graphic::drawColor() const {
    glm::vec4 c = color_ * tint;
    // Groups affect alpha only: colour alpha 0.8, tint alpha 0.5 and group alpha 0.5 draw at 0.2.
    c.a *= CanvasGroup::AlphaAt(node());
    return c;
}

Rect Graphic::canvasRect() const {
    auto* rt = rectTransform();
    return rt ? rt->canvasRect() : Rect{};
}

// Starts at the graphic's own node, so a mask there clips it too. Without an enabled mask, clip is
// left untouched.
bool Graphic::GetClipRect(Rect& clip) const {
    bool has = false;
    for (const Node* n = node(); n; n = n->parent()) {
        auto* m = n->GetComponent<RectMask2D>();
        if (!m || !m->enabled()) continue;
        const Rect r = m->canvasRect();
        if (!has) {
            clip = r;
            has = true;
        } else {
            const glm::vec2 mn = glm::max(clip.min(), r.min());
            // The outer max stops the rectangle from turning inside out. Masks spanning 0 to 100
            // and 150 to 200 meet in an empty one at 150, with width 0.
            const glm::vec2 mx = glm::max(mn, glm::min(clip.max(), r.max()));
            clip = Rect::MinMax(mn, mx);
        }
    }
    return has;
}

bool Graphic::IsCulled() const {
    Rect clip;
    if (!GetClipRect(clip)) return false;
    const Rect r = canvasRect();
    // An empty clip hides everything, so it is tested separately from the overlap.
    return !(clip.width > 0 && clip.height > 0 && r.Overlaps(clip));
}

bool Graphic::Raycast(const Ray& ray) const {
    for (const Node* n = node(); n; n = n->parent()) {
        for (auto& c : n->components()) {
            if (!c->IsAlive() || !c->enabled()) continue;
            if (auto* m = dynamic_cast<RectMask2D*>(c.get())) {
                auto* rt = n->GetComponent<RectTransform>();
                glm::vec2 local;
                // A mask that cannot turn the ray into a local point rejects the hit, as does a
                // point outside it.
                if (!rt || !rt->RayToLocal(ray, local) || !m->ContainsLocal(local)) return false;
            } else if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
                // Tested before ignoreParentGroups, so a group that does not block rejects the hit
                // even if it ignores its parents.
                if (!g->blocksRaycasts) return false;
                if (g->ignoreParentGroups) return true;
            } else if (auto* cv = dynamic_cast<Canvas*>(c.get())) {
                // A canvas with its own sorting ends the walk, so filters further up no longer
                // apply.
                if (cv->overrideSorting) return true;
            }
        }
    }
    return true;
}

// ------------------------------------------------------------------- Image

void Image::SetSprite(const SpritePtr& sprite) {
    sprite_ = sprite;
    if (sprite) {
        // hasSprite tests this name and not the pointer, so name, size and borders have to change
        // together with the sprite.
        spriteName = sprite->path.empty() ? sprite->name : sprite->path;
        spriteSize = sprite->size;
        border = sprite->border;
    } else {
        spriteName.clear();
        spriteSize = glm::vec2(0.0f);
        border = glm::vec4(0.0f);
    }
}

void Image::SetFillAmount(float v) {
    fillAmount_ = std::clamp(v, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !hasSprite()) return;
    // Joined anchors make the size delta the full size; with stretched anchors it would be added
    // to the parent's span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(spriteSize);
}

float Image::minWidth() const {
    if (!hasSprite()) return 0;
    return type == ImageType::Sliced || type == ImageType::Tiled ? border.x + border.z : 0;
}
float Image::preferredWidth() const {
    if (!hasSprite()) return 0;
    // Sliced and tiled images ask only for their borders, since the middle adapts. A 64 wide
    // sprite with side borders of 12 prefers 24 when sliced and 64 when simple.
    return type == ImageType::Sliced || type == ImageType::Tiled ? border.x + border.z
                                                                 : spriteSize.x;
}
float Image::minHeight() const {
    if (!hasSprite()) return 0;
    return type == ImageType::Sliced || type == ImageType::Tiled ? border.y + border.w : 0;
}
float Image::preferredHeight() const {
    if (!hasSprite()) return 0;
    return type == ImageType::Sliced || type == ImageType::Tiled ? border.y + border.w
                                                                 : spriteSize.y;
}

Rect Image::drawRect() const {
    auto* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // Unknown or empty sizes keep the whole rectangle, which also avoids dividing by zero below.
    if (!preserveAspect || spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    // Fit inside, keeping the sprite's proportions, around the pivot like the platform does.
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = r.width / r.height;
    const glm::vec2 pivot = rt->pivot();
    // A wider sprite keeps the width and loses height. A 200x100 sprite in a 100x100 rectangle
    // becomes 100x50, and a pivot of 0.5 moves it up by 25; a pivot of 0 would leave it at the
    // lower edge.
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

// -------------------------------------------------------------------- Text

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    ParseRichText(text, runs);
    return runs;
}

void ParseRichText(std::string_view text, std::vector<TextRun>& runs) {
    // Into the runs already there: a text that changes every second (an
    // amount) keeps the buffers of the last parse.
    thread_local std::vector<glm::vec4> stack;
    stack.clear();
    // Runs below used belong to this parse; those above are leftovers waiting for reuse.
    size_t used = 0;
    auto put = [&](char c) {
        const bool hasColor = !stack.empty();
        const glm::vec4 color = hasColor ? stack.back() : TextRun{}.color;
        // A run starts only when a character arrives in a different colour. An empty tag pair
        // therefore adds no run, and the text on both sides of it stays in one.
        if (used == 0 || runs[used - 1].hasColor != hasColor ||
            (hasColor && runs[used - 1].color != color)) {
            if (used == runs.size()) runs.emplace_back();
            TextRun& r = runs[used++];
            r.text.clear();
            r.hasColor = hasColor;
            r.color = color;
        }
        runs[used - 1].text += c;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                glm::vec4 col;
                // The stack makes nesting work: a closing tag returns to the colour outside it.
                if (tag.rfind("color=", 0) == 0 && ParseHexColor(tag.substr(6), col)) {
                    stack.push_back(col);
                    i = close + 1;
                    continue;
                }
                if (tag == "/color" && !stack.empty()) {
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the one character is taken as text, so a real tag right after a stray '<' is still
        // found.
        put(text[i++]);
    }
    // Drops runs left over from a longer earlier text.
    runs.resize(used);
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Stays 0 for a byte that cannot start a sequence, which fails the check below.
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        }
        bool ok = len > 0 && i + len <= s.size();
        // Each continuation byte adds six bits: E4 B8 AD gives 4, then 0x138, then 0x4E2D.
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by sequence length. C1 81 decodes to 0x41, below the two-byte minimum of
        // 0x80, and is rejected.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips a single byte so that decoding can pick up at the next valid start; one bad
            // sequence may yield several replacements.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

void Text::SetRichText(bool on) {
    richText = on;
    // The text is moved out and both members cleared, or SetText would see an equal value and keep
    // runs parsed under the old setting.
    std::string t = std::move(text_);
    text_.clear();
    runs_.clear();
    SetText(std::move(t));
}

void Text::SetText(std::string value) {
    // Setting the same text again costs no parse or layout. Text that has no runs is still parsed.
    if (value == text_ && !(runs_.empty() && !value.empty())) return;
    text_ = std::move(value);
    ++revision_;
    if (richText) {
        ParseRichText(text_, runs_);
    } else if (text_.empty()) {
        runs_.clear();
    } else {
        // Keeps the first run and its string buffer for reuse.
        runs_.resize(1);
        runs_[0].text.assign(text_);
        runs_[0].color = TextRun{}.color;
        runs_[0].hasColor = false;
    }
    if (auto* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

std::string Text::plainText() const {
    std::string s;
    for (auto& r : runs_) s += r.text;
    return s;
}

glm::vec2 Text::preferredSize() const {
    if (measurer) return measurer(*this);
    // Without fonts: half an em per character, one line per newline.
    float widest = 0, width = 0;
    int lines = 1;
    // Measures the text without its tags. At font size 28 with both scales 1, "ab" over "c" is
    // 30.8 wide and 64.4 high.
    for (char32_t c : DecodeUtf8(plainText())) {
        if (c == U'\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            continue;
        }
        // Characters from U+2E80 up count as a full em, the rest as 0.55.
        width += (c >= 0x2E80 ? 1.0f : 0.55f) * static_cast<float>(fontSize) * sizeScale;
    }
    // The last line has no newline to close it, so it is compared here.
    widest = std::max(widest, width);
    return {widest, static_cast<float>(lines) * static_cast<float>(fontSize) * sizeScale * 1.15f *
                        lineSpacing};
}

}  // namespace eng
