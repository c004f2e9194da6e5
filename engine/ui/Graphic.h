#pragma once
// Drawable widgets. What the renderer reads is plain state: the rectangle in
// canvas space, the colour (with group opacity and button tint), the sprite
// name, fill settings, text runs and the clip rectangle.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace eng {

struct Ray;
class IEventCamera;

class Graphic : public Component {
  public:
    Graphic() = default;
    Graphic(const Graphic& o) = default;

    bool raycastTarget = true;
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }

    RectTransform* rectTransform() const;
    // Draw order inside its canvas; -1 until the canvas has listed it (or when hidden).
    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }

    // Colour as drawn: colour x tint x the alpha of the canvas groups above.
    glm::vec4 drawColor() const;
    // Multiplied in by a button's tint transition.
    glm::vec4 tint{1.0f};

    Rect canvasRect() const;
    // Intersection of the clip rectangles above (scroll viewports); false when unclipped.
    bool GetClipRect(Rect& clip) const;
    // Entirely outside its clip rectangle: not drawn, not hit.
    bool IsCulled() const;

    // Filters up the tree: clip rectangles the ray misses, groups that do not
    // block raycasts. The rectangle test itself is the raycaster's.
    virtual bool Raycast(const Ray& ray) const;

  private:
    glm::vec4 color_{1.0f};
    int depth_ = -1;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// Origins: horizontal Left 0 / Right 1; vertical Bottom 0 / Top 1;
// radial 360 Bottom 0, Right 1, Top 2, Left 3.

class Image : public Graphic, public ILayoutElement {
    ENG_COMPONENT(Image)

    std::string spriteName;  // resource path of the sprite, empty for a plain colour
    glm::vec2 spriteSize{0.0f};
    glm::vec4 border{0.0f};  // 9-slice borders: left, bottom, right, top
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    void SetSprite(const SpritePtr& sprite);
    void ClearSprite() { SetSprite(nullptr); }
    const SpritePtr& sprite() const { return sprite_; }
    bool hasSprite() const { return !spriteName.empty(); }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    // Size of the rectangle := the sprite's pixel size.
    void SetNativeSize();

    // Where the sprite is drawn inside the rectangle (preserveAspect fits it), local space.
    Rect drawRect() const;

    float minWidth() const override;
    float preferredWidth() const override;
    float minHeight() const override;
    float preferredHeight() const override;

    // Resolves sprite paths read from assets (set by the asset layer).
    static inline std::function<SpritePtr(const std::string& path)> spriteLoader;

  private:
    SpritePtr sprite_;
    float fillAmount_ = 1.0f;
};

enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct TextRun {
    std::string text;  // UTF-8
    glm::vec4 color{1.0f};
    bool hasColor = false;  // false: the widget's colour
    bool operator==(const TextRun&) const = default;
};

// "<color=#RRGGBB>..</color>" (and #RRGGBBAA, nested) into runs; anything
// that is not a well-formed colour tag stays literal text.
std::vector<TextRun> ParseRichText(std::string_view text);
// The same into `runs`, reusing the buffers of the runs already there.
void ParseRichText(std::string_view text, std::vector<TextRun>& runs);
// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

class Text : public Graphic, public ILayoutElement {
    ENG_COMPONENT(Text)

    std::string font = "DejaVuSans";
    int fontSize = 28;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    void SetRichText(bool on);
    // Runs to draw (one run of the widget's colour when rich text is off).
    const std::vector<TextRun>& runs() const { return runs_; }
    std::string plainText() const;

    // Preferred size for layout; measured by the renderer's fonts when it sets
    // a measurer, else estimated from the font size.
    glm::vec2 preferredSize() const;
    float minWidth() const override { return 0; }
    float preferredWidth() const override { return preferredSize().x; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override { return preferredSize().y; }
    static inline std::function<glm::vec2(const Text&)> measurer;

    // Every text is drawn this many times its font size (the player's text
    // size). Where its rectangle has no room for all of it, a text grows only
    // as far as it still fits, never below its own size.
    static inline float sizeScale = 1.0f;
    // Changes with every new text: what the renderer's fitted size was found for.
    std::uint32_t revision() const { return revision_; }
    // The renderer's last fitted size, kept while nothing it depends on changes.
    struct FitMemo {
        std::uint32_t revision = 0;
        int fontSize = 0, wrapWidth = 0, height = 0, target = 0;
        int pixelSize = 0;
        bool bold = false;
        float lineSpacing = 0.0f;
    };
    mutable FitMemo fitMemo;

  private:
    std::string text_;
    std::vector<TextRun> runs_;
    std::uint32_t revision_ = 0;
};

class Shadow : public Component {
    ENG_COMPONENT(Shadow)

    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;
};

}  // namespace eng
