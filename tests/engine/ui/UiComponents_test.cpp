/*
 * Checks the text helpers and the stored-field readers behind the UI widgets. Rich text and UTF-8
 * are tested as plain functions on tables of good and broken input. The registry tests follow the
 * path of loaded data: a component is created by type name, moved into a node, then filled from
 * JSON through the reader registered for each field, and the result is read back from the widget
 * itself.
 */
#include "engine/ui/UiComponents.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "support/UiFixture.h"

namespace {

using eng::TextRun;

// Each expected run is its text, its colour and whether a tag set that colour; untagged text is
// white. The nested case needs the parser to remember outer colours, since "c" goes back to red
// after the green closer. An unclosed tag still colours the text up to the end.
TEST(RichText, ColourTagsBecomeRuns) {
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1);
    struct Case {
        const char* in;
        std::vector<TextRun> out;
    };
    const Case cases[] = {
        {"plain", {{"plain", glm::vec4(1), false}}},
        {"Gold <color=#FF0000>+5</color>!",
         {{"Gold ", glm::vec4(1), false}, {"+5", red, true}, {"!", glm::vec4(1), false}}},
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>",
         {{"a", red, true}, {"b", green, true}, {"c", red, true}}},
        {"<color=#ff000080>x</color>", {{"x", glm::vec4(1, 0, 0, 128 / 255.0f), true}}},
        // Malformed tags and stray closers stay as text.
        {"<color=red>x</color>", {{"<color=red>x</color>", glm::vec4(1), false}}},
        {"a</color>b<", {{"a</color>b<", glm::vec4(1), false}}},
        {"<color=#00FF00>open", {{"open", green, true}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(eng::ParseRichText(c.in), c.out);
    }
    // Parsed into the runs of the case before (more runs, fewer, other colours).
    std::vector<eng::TextRun> reused;
    // The forward pass leaves 1, 3, 3, 1, 1, 1, 1 and 0 runs in the vector, and the second pass
    // takes the cases backwards, so the output both shrinks and grows over old contents. A run
    // left over from the case before would fail the comparison.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Case& c = cases[pass == 0 ? k : std::size(cases) - 1 - k];
            SCOPED_TRACE(c.in);
            eng::ParseRichText(c.in, reused);
            EXPECT_EQ(reused, c.out);
        }
}

TEST(RichText, Utf8DecodesAndSurvivesBadBytes) {
    EXPECT_EQ(eng::DecodeUtf8("金币 x2"), U"金币 x2");
    // The literal is split because a hex escape takes every hex digit after it: "\xFFb" would be
    // read as one escape, not as a bad byte followed by the letter b.
    EXPECT_EQ(eng::DecodeUtf8("a\xFF"
                              "b"),
              U"a\uFFFD"
              "b");
    // E9 announces three bytes but only two are there. Each byte of a bad sequence gives its own
    // replacement character, here and in the two cases below.
    EXPECT_EQ(eng::DecodeUtf8("\xE9\x87"), U"\uFFFD\uFFFD");            // cut short
    EXPECT_EQ(eng::DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");            // overlong '/'
    EXPECT_EQ(eng::DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
}

class UiRegistryTest : public UiTest {};

TEST_F(UiRegistryTest, WidgetsReadTheirStoredFields) {
    eng::RegisterUiComponents();
    auto& reg = eng::ComponentRegistry::Get();
    // Looks the type up by the component's own name and sends each JSON value through the matching
    // field reader; an unregistered key is a failure. The ASSERTs leave only this lambda, so the
    // test goes on after one fails, with the remaining fields unread.
    auto read = [&](eng::Component& c, const nlohmann::json& fields) {
        const auto* info = reg.Find(c.TypeName());
        ASSERT_NE(info, nullptr);
        for (auto& [k, v] : fields.items()) {
            auto it = info->fields.find(k);
            ASSERT_NE(it, info->fields.end()) << k;
            std::string error;
            EXPECT_TRUE(it->second.read(c, v, error)) << k << ": " << error;
        }
    };
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Node* n = canvas->AddChild("Icon");
    auto rt = reg.Create("RectTransform");
    // The node takes over the created component. The cast is unchecked, so the name given to
    // Create must match the type named here.
    auto* r = static_cast<eng::RectTransform*>(n->AddComponent(std::move(rt)));
    read(*r, {{"anchorMin", {0, 1}},
              {"anchorMax", {0, 1}},
              {"pivot", {0, 1}},
              {"pos", {10, -10}},
              {"size", {64, 32}}});
    EXPECT_EQ(r->sizeDelta(), glm::vec2(64, 32));
    // The anchor is the canvas's left edge, -375 on a 750-wide canvas, and the stored 10 is added
    // to it.
    EXPECT_NEAR(n->localPosition().x, -365, 1e-4f);

    auto* img = static_cast<eng::Image*>(n->AddComponent(reg.Create("Image")));
    read(*img, {{"sprite", "Atlas/Common/icon_gold"},
                {"color", "#FF000080"},
                {"imageType", "Filled"},
                {"fillMethod", "Vertical"},
                {"fillAmount", 0.25},
                {"raycastTarget", false}});
    EXPECT_EQ(img->spriteName, "Atlas/Common/icon_gold");
    EXPECT_EQ(img->type, eng::ImageType::Filled);
    EXPECT_EQ(img->fillMethod, eng::FillMethod::Vertical);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_NEAR(img->color().a, 128 / 255.0f, 1e-6f);

    auto* text = static_cast<eng::Text*>(n->AddComponent(reg.Create("Text")));
    read(*text,
         {{"text", "<color=#00FF00>OK</color>"}, {"fontSize", 40}, {"alignment", "UpperLeft"}});
    // The markup is parsed when the field is read: the tags are gone and one green run remains.
    EXPECT_EQ(text->runs().size(), 1u);
    EXPECT_EQ(text->alignment, eng::TextAnchor::UpperLeft);

    auto* trig = static_cast<eng::EventTrigger*>(n->AddComponent(reg.Create("EventTrigger")));
    read(*trig, {{"triggers", {"PointerDown", "Drag"}}});
    ASSERT_EQ(trig->triggers.size(), 2u);
    EXPECT_EQ(trig->triggers[1].eventID, eng::EventTriggerType::Drag);

    // Bad values say why and leave the field alone.
    std::string error;
    EXPECT_FALSE(reg.Find("Image")->fields.at("imageType").read(*img, "Sideways", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(img->type, eng::ImageType::Filled);
    EXPECT_FALSE(reg.Find("Image")->fields.at("color").read(*img, "#12", error));
}

TEST_F(UiRegistryTest, PreserveAspectFitsTheSpriteInside) {
    eng::Node* canvas = MakeCanvas("Canvas");
    eng::Image* img = AddImage(canvas, "Icon", {0, 0}, {200, 100});
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->path = "Atlas/Common/square";
    sprite->size = {50, 50};
    img->SetSprite(sprite);
    img->preserveAspect = true;
    // The square sprite can grow by 200 / 50 = 4 across but only 100 / 50 = 2 down. The smaller
    // factor wins, giving 100 x 100 centred in the box, with 50 left empty at each side.
    EXPECT_EQ(img->drawRect(), (eng::Rect{-50, -50, 100, 100}));
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->size(), glm::vec2(50, 50));
}

}  // namespace
