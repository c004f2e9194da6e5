/*
 * Checks the small UI helpers that set texts and sprites, find controls and attach trigger
 * listeners, and the parser for numbers. The UI tests boot the game first, since they build their
 * nodes in its active scene. A common rule runs through them: a missing node, widget or sprite is
 * tolerated, with a null result, no action or a logged error.
 */
#include "core/Util.h"

#include <gtest/gtest.h>

#include "data/LangProxy.h"
#include "support/GameFixture.h"

namespace {

using UtilTest = GameFixture;

TEST_F(UtilTest, TextSettersKeepOneProxyWithTheLatestKey) {
    Boot();
    eng::Node* n = engine().scenes().active().CreateRoot("label");
    auto* text = n->AddComponent<eng::Text>();
    Util::SetText(text, "BOOST");
    // The second call must reuse the LangProxy that the first one put on the node; a second proxy
    // would leave two keys for one text.
    Util::SetText(text, "Free Cash");
    EXPECT_EQ(n->GetComponents<LangProxy>().size(), 1u);
    EXPECT_EQ(n->GetComponent<LangProxy>()->langKey, "Free Cash");
    EXPECT_TRUE(n->GetComponent<LangProxy>()->isDynamic);
    EXPECT_FALSE(text->text().empty());
    Util::SetText(static_cast<eng::Text*>(nullptr), "BOOST");  // a missing widget: nothing

    // std::tm counts years from 1900 and months from 0, so month 0 is printed as 1. Month and day
    // are not padded with zeros.
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 5;
    Util::SetText(text, day);
    EXPECT_EQ(text->text(), "2026-1-5");
}

TEST_F(UtilTest, LookupsAndSettersTolerateMissingThings) {
    Boot();
    eng::Node* root = engine().scenes().active().CreateRoot("root");
    // btnClose has a Button and no Image, so the lookups below can tell a missing component from a
    // missing path; both give null.
    root->AddChild("BG")->AddChild("btnClose")->AddComponent<eng::Button>();
    EXPECT_NE(Util::GetChildControl<eng::Button>(root, "BG/btnClose"), nullptr);
    EXPECT_EQ(Util::GetChildControl<eng::Image>(root, "BG/btnClose"), nullptr);
    EXPECT_EQ(Util::GetChildControl<eng::Button>(root, "BG/missing"), nullptr);
    Util::SetExpandActive(nullptr, false);
    Util::SetExpandActive(root->Find("BG"), false);
    EXPECT_FALSE(root->Find("BG")->activeSelf());

    auto* image = root->AddComponent<eng::Image>();
    Util::SetSprite(image, "no_such_sprite", "UI", true);
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Sprite is null UI/no_such_sprite"));
    // A failed lookup leaves the image without a sprite, and the error names the folder and the
    // sprite.
    EXPECT_FALSE(image->sprite());
    Util::SetSprite(image, "coin_02", "UI", false);
    EXPECT_TRUE(image->sprite());
}

TEST_F(UtilTest, TriggerListenersShareTheFirstEntryOfTheirKind) {
    Boot();
    auto* trigger = engine().scenes().active().CreateRoot("t")->AddComponent<eng::EventTrigger>();
    int downs = 0;
    // The returned pointer identifies this listener and is what RemoveListener needs later.
    const void* a = Util::AddListener(trigger, eng::EventTriggerType::PointerDown,
                                      [&](eng::PointerEventData&) { ++downs; });
    Util::AddListener(trigger, eng::EventTriggerType::PointerDown,
                      [&](eng::PointerEventData&) { downs += 10; });
    ASSERT_EQ(trigger->triggers.size(), 1u);
    EXPECT_EQ(trigger->triggers[0].callback.count(), 2u);
    // Removes the first listener only: the event then adds 10 from the second, where both together
    // would give 11.
    Util::RemoveListener(trigger, eng::EventTriggerType::PointerDown, a);
    eng::PointerEventData e;
    trigger->OnPointerDown(e);
    EXPECT_EQ(downs, 10);
}

TEST(UtilParse, NumbersAsTheGameWritesThem) {
    eng::ScopedLogCapture log;
    double v = -1;
    EXPECT_TRUE(Util::TryDoubleParse("145", v));
    EXPECT_EQ(v, 145);
    EXPECT_TRUE(Util::TryDoubleParse("1.5", v));
    EXPECT_EQ(v, 1.5);
    // A failed parse sets v to 0 instead of keeping the earlier 1.5. A comma is not accepted as a
    // decimal point, and 1e999 is too large for a double.
    for (const char* bad : {"", "abc", "1,5", "1e999"}) {
        EXPECT_FALSE(Util::TryDoubleParse(bad, v)) << bad;
        EXPECT_EQ(v, 0);
    }
    // rfind from position 0 tests for a prefix. The last entry is read, so 1e999 must stay last in
    // the list above.
    EXPECT_EQ(log->entries.back().message.rfind("1e999 Error:", 0), 0u);
}

}  // namespace
