/*
 * Plays the settings window by tapping its buttons and follows each choice to where it takes
 * effect: texts and amounts on screen, volumes, text size, and the values that come back after
 * Restart. Several choices are held in shared state outside the window, such as ToolMgr and the
 * static eng::Text::sizeScale, so the tests check that state as well as the labels. VisibleTexts
 * walks the live node tree, which lets a test cover texts it does not list by name.
 */
#include "game_windows/SettingWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/AmountText.h"
#include "core/LocalSave.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "data/LanguageMgr.h"
#include "data/RefLanguage.h"
#include "data/SettingsMgr.h"
#include "data/SoundMgr.h"
#include "economy/CurrencyMgr.h"
#include "engine/ui/Canvas.h"
#include "support/HudFixture.h"
#include "window_framework/UIRootTwoD.h"
#include "window_framework/WindowMgr.h"

namespace {

constexpr const char* kGear = "UIRoot2D/NormalPanel/Win_TopDataWindow/Root/BtnSetting";
constexpr const char* kSettings = "UIRoot2D/ModalPanel/Win_SettingWindow/Root/BG/";

class SettingScreen : public HudGame {
  protected:
    void SetUp() override {
        HudGame::SetUp();
        Boot();
        // The loading screen fades away over the HUD first.
        Step(0.6);
    }
    // The wait lets the opening animation finish before anything in the window is tapped.
    void OpenWithGear() {
        ASSERT_TRUE(input().TapNode(kGear));
        Step(0.3);
        ASSERT_TRUE(WindowMgr::Instance().IsOpen("SettingWindow"));
    }
    // Paths are relative to the window's BG node. Two frames are enough for a switch to act, but
    // closing the window takes a further Step(0.3).
    void Tap(const std::string& path) {
        ASSERT_TRUE(input().TapNode(kSettings + path)) << path;
        Frames(2);
    }
    // Every text a player can see now, by node path.
    static std::vector<std::pair<std::string, const eng::Text*>> VisibleTexts() {
        // The text pointers belong to the nodes, so the list is only good while those nodes live.
        // Copy the strings to compare across a change.
        std::vector<std::pair<std::string, const eng::Text*>> out;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(const eng::Node&, const std::string&)> walk =
            [&](const eng::Node& n, const std::string& path) {
                // Leaving here skips the whole subtree, since children of an inactive node are not
                // visible either. A disabled text below hides only itself, and its children are
                // still visited.
                if (!n.IsAlive() || !n.activeInHierarchy()) return;
                if (const auto* t = n.GetComponent<eng::Text>(); t && t->enabled())
                    out.push_back({path, t});
                for (auto& c : n.children()) walk(*c, path + "/" + c->name());
            };
        eng::Node* root = UIRootTwoD::Instance()->node();
        walk(*root, root->name());
        return out;
    }
};

TEST_F(SettingScreen, TheGearOpensTheSettingsWithOneButtonPerShippedLanguage) {
    OpenWithGear();
    SettingWindow& w = *SettingWindow::Instance();
    const auto& langs = LanguageMgr::Instance().languageDic;
    // Equal counts here, and a button found for each code below, rule out both a missing language
    // and an extra button.
    ASSERT_EQ(w.langButtons.size(), langs.size());
    ASSERT_EQ(langs.size(), 15u);
    for (const auto& [code, name] : langs) {
        eng::Node* b =
            w.node()->Find(std::string("Root/BG/Languages/Lang_") + std::to_string(code));
        ASSERT_NE(b, nullptr) << code;
        EXPECT_TRUE(b->activeInHierarchy());
        EXPECT_EQ(b->Find("txtName")->GetComponent<eng::Text>()->text(), name);
    }
    Tap("btnClose");
    Step(0.3);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SettingWindow"));
}

TEST_F(SettingScreen, ALanguageChoiceReTextsEveryOpenWindowAtOnce) {
    OpenWithGear();
    // These pointers are taken before the switch and read after it, so the test also demands that
    // open windows change their texts in place.
    const eng::Text* income =
        Util::GetChildControl<eng::Text>(Main().node(), "Root/RightPanel/DoubleAdButton/Label");
    const eng::Text* title =
        Util::GetChildControl<eng::Text>(SettingWindow::Instance()->node(), "Root/BG/txtTitle");
    const eng::Text* music = Util::GetChildControl<eng::Text>(SettingWindow::Instance()->node(),
                                                              "Root/BG/Music/btnSwitch/txtState");
    ASSERT_TRUE(income && title && music);
    EXPECT_EQ(income->text(), "Income");
    EXPECT_EQ(music->text(), "On");

    Tap("Languages/Lang_30");
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), 30);
    EXPECT_EQ(LocalSave::GetInt(LanguageMgr::CUR_LANGUAGE_KEY, 0), 30);
    EXPECT_EQ(income->text(), "Доход");
    EXPECT_EQ(title->text(), "Настройки");
    EXPECT_EQ(music->text(), "Вкл");
    // No visible text still shows the English of a key that has a Russian text.
    for (const auto& [path, t] : VisibleTexts()) {
        // The table is looked up by the English text. A label still reading "Income" would find
        // its row with a Russian text and fail, while a row whose Russian text is empty is let
        // through.
        const auto* row = RefLanguage::cacheMap.find(t->text());
        EXPECT_FALSE(row && !(*row)->RU.empty()) << path << " still reads \"" << t->text() << "\"";
    }

    Tap("Languages/Lang_40");
    EXPECT_EQ(income->text(), "收入");
    Restart();
    EXPECT_EQ(LanguageMgr::Instance().CurLang(), 40);
}

TEST_F(SettingScreen, ScientificNotationRewritesEveryVisibleAmountAndSuffixesComeBackUnchanged) {
    BuyFirstTask();
    CurrencyMgr::Instance().SetGold(1234567.0);
    Step(0.1);
    // Copies path and string, unlike VisibleTexts, so the list taken now can be compared after the
    // texts have changed.
    auto amounts = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [path, t] : VisibleTexts())
            if (t->node()->GetComponent<AmountText>()) out.push_back({path, t->text()});
        return out;
    };
    const auto before = amounts();
    // The gold, the diamonds, the income and every cost and income of the item list.
    ASSERT_GE(before.size(), 5u);
    OpenWithGear();
    Tap("Numbers/btnScientific");
    EXPECT_EQ(SettingsMgr::Instance().Notation(), NumberNotation::Scientific);
    EXPECT_EQ(Top().txtGold->text(), "1.23e6");

    // No amount on screen is left with a unit suffix; each is its amount in the new form.
    int large = 0;
    // Matches one to three digits, optional two decimals, then letters and perhaps "/s", such as
    // 1.23M or 12.50K/s. A scientific 1.23e6 does not match, because digits follow the letter.
    static const std::regex suffixed(R"(^[+$]*[0-9]{1,3}(\.[0-9]{2})?[A-Za-z]+(/s)?$)");
    for (const auto& [path, t] : VisibleTexts()) {
        // Save the sample of the suffix choice, which shows what it would look like.
        const bool sample = path.find("Win_SettingWindow/Root/BG/Numbers/") != std::string::npos;
        EXPECT_FALSE(!sample && std::regex_match(t->text(), suffixed)) << path << ": " << t->text();
        const auto* a = t->node()->GetComponent<AmountText>();
        // Amounts below 1000 are not compared with the scientific form.
        if (!a || a->amount < 1000) continue;
        ++large;
        EXPECT_EQ(t->text(), a->prefix + ToolMgr::Scientific(a->amount) + a->suffix) << path;
    }
    // Without this the loop could pass by never meeting an amount of 1000 or more.
    EXPECT_GE(large, 1);
    // Amounts written after the switch follow it too.
    CurrencyMgr::Instance().SetGold(2.5e9);
    EXPECT_EQ(Top().txtGold->text(), "2.50e9");

    // The gold returns to its earlier value and the settings close again, because the last
    // comparison covers the paths of all visible amounts as well as their texts.
    CurrencyMgr::Instance().SetGold(1234567.0);
    Tap("Numbers/btnSuffix");
    Tap("btnClose");
    Step(0.3);
    EXPECT_EQ(amounts(), before);
}

TEST_F(SettingScreen, SwitchesAreStoredAndComeBackAfterARestart) {
    OpenWithGear();
    // Both switches start out on, so one tap each turns them off.
    Tap("Music/btnSwitch");
    Tap("Sound/btnSwitch");
    Tap("Numbers/btnScientific");
    EXPECT_EQ(Util::GetChildControl<eng::Text>(SettingWindow::Instance()->node(),
                                               "Root/BG/Sound/btnSwitch/txtState")
                  ->text(),
              "Off");
    // Off is silence on the player's sources.
    EXPECT_EQ(SoundMgr::Instance().bgSource->volume(), 0.0f);
    EXPECT_EQ(SoundMgr::Instance().soundSource->volume(), 0.0f);

    Restart();
    Step(0.6);
    const SettingsMgr& s = SettingsMgr::Instance();
    EXPECT_FALSE(s.OpenMusic());
    EXPECT_FALSE(s.OpenSound());
    // This switch was not tapped, so it shows that storing the others left it alone.
    EXPECT_TRUE(s.OpenVirate());
    EXPECT_EQ(s.Notation(), NumberNotation::Scientific);
    // ToolMgr holds its own copy of the notation, which has to be filled again from the stored
    // setting on start.
    EXPECT_EQ(ToolMgr::Instance().notation, NumberNotation::Scientific);
    EXPECT_EQ(SoundMgr::Instance().soundSource->volume(), 0.0f);
    CurrencyMgr::Instance().SetGold(5000);
    // A whole mantissa is written without decimals, 5e3, while 2.5e9 is written 2.50e9.
    EXPECT_EQ(Top().txtGold->text(), "5e3");

    OpenWithGear();
    Tap("Sound/btnSwitch");
    EXPECT_TRUE(SettingsMgr::Instance().OpenSound());
    EXPECT_EQ(SoundMgr::Instance().soundSource->volume(), 1.0f);
}

TEST_F(SettingScreen, AccessibilityChoicesShowAtOnceWithAMarkAndComeBackAfterARestart) {
    CurrencyMgr::Instance().SetGold(12345678.0);
    // The gold reaches goals; their notice goes before the settings open.
    Step(2.5);
    OpenWithGear();
    // A missing mark node reads as unmarked, so the checks that expect true are the ones that
    // prove the path is right.
    auto marked = [](const std::string& button) {
        const eng::Node* mark =
            SettingWindow::Instance()->node()->Find("Root/BG/" + button + "/txtMark");
        return mark && mark->activeInHierarchy();
    };
    EXPECT_TRUE(marked("Numbers/btnSuffix"));
    EXPECT_TRUE(marked("TextSize/btnNormal"));
    Tap("Numbers/btnEngineering");
    Tap("TextSize/btnLarge");
    Tap("Motion/btnSwitch");
    // Engineering keeps the exponent a multiple of three: 12345678 becomes 12.3e6, with three
    // digits in all.
    EXPECT_EQ(Top().txtGold->text(), "12.3e6");
    EXPECT_EQ(eng::Text::sizeScale, SettingsMgr::LARGE_TEXT_SCALE);
    EXPECT_TRUE(ToolMgr::Instance().reducedMotion);
    // Each chosen option is told by a mark, not only by its colour.
    const std::pair<const char*, bool> marks[] = {
        {"Numbers/btnSuffix", false},     {"Numbers/btnScientific", false},
        {"Numbers/btnEngineering", true}, {"TextSize/btnNormal", false},
        {"TextSize/btnLarge", true},
    };
    // Checks every option of both groups, so an old choice that kept its mark would fail too.
    for (const auto& [button, on] : marks) EXPECT_EQ(marked(button), on) << button;
    EXPECT_EQ(Util::GetChildControl<eng::Text>(SettingWindow::Instance()->node(),
                                               "Root/BG/Motion/btnSwitch/txtState")
                  ->text(),
              "On");

    // Both values are set back by hand before the restart. Otherwise they could simply be left
    // over in memory, and the checks below would pass without anything having been stored.
    eng::Text::sizeScale = 1.0f;
    ToolMgr::Instance().reducedMotion = false;
    Restart();
    Step(0.6);
    EXPECT_EQ(SettingsMgr::Instance().Notation(), NumberNotation::Engineering);
    EXPECT_EQ(eng::Text::sizeScale, SettingsMgr::LARGE_TEXT_SCALE);
    EXPECT_TRUE(ToolMgr::Instance().reducedMotion);
    OpenWithGear();
    // Besides testing the way back, this returns the static text scale to 1, which would otherwise
    // carry over into later tests.
    Tap("TextSize/btnNormal");
    Tap("Motion/btnSwitch");
    EXPECT_EQ(eng::Text::sizeScale, 1.0f);
    EXPECT_FALSE(ToolMgr::Instance().reducedMotion);
}

TEST_F(SettingScreen, ReducedMotionOpensWindowsWithAFadeInsteadOfAGrowth) {
    for (bool reduced : {false, true}) {
        SettingsMgr::Instance().SetReducedMotion(reduced);
        ASSERT_TRUE(input().TapNode(kGear));
        // Short enough to catch the window in the middle of its opening animation; after the
        // longer step below both kinds have reached full size and full opacity.
        Step(0.05);
        eng::Node* win = SettingWindow::Instance()->node();
        const auto* group = win->GetComponent<eng::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        if (reduced) {
            // With reduced motion the size is final from the start and only the opacity climbs.
            // Without it the opacity is full and the size grows.
            EXPECT_EQ(win->localScale(), glm::vec3(1.0f));
            EXPECT_LT(group->alpha(), 1.0f);
        } else {
            EXPECT_LT(win->localScale().x, 1.0f);
            EXPECT_EQ(group->alpha(), 1.0f);
        }
        Step(0.3);
        EXPECT_EQ(win->localScale(), glm::vec3(1.0f));
        EXPECT_EQ(group->alpha(), 1.0f);
        // The window has to be gone before the next pass, which opens it afresh with the gear.
        WindowMgr::Instance().CloseWindow<SettingWindow>();
        Step(0.3);
    }
    SettingsMgr::Instance().SetReducedMotion(false);
}

TEST(SettingsStore, AnUnknownStoredNotationReadsAsSuffixes) {
    // There is no fixture here, so the test makes its own engine and must clear the singletons
    // itself.
    eng::Engine engine;
    // Written before this test first asks for SettingsMgr, so the value is there when the notation
    // is read.
    LocalSave::SetInt(SettingsMgr::NOTATION_KEY, 7);
    EXPECT_EQ(SettingsMgr::Instance().Notation(), NumberNotation::Suffix);
    // Runs while the engine still exists, and keeps a SettingsMgr that has seen the odd value out
    // of later tests.
    ISingleton::ResetAll();
}

}  // namespace
