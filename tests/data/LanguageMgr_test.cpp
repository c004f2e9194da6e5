/*
 * Checks how a locale string becomes a language code, how start-up chooses the current language,
 * and how RefLanguage turns a key into text. The mapping is a pure function and is tested without
 * a fixture. The other tests run with an engine behind LocalSave: Init reads the stored code or
 * else the locale variables, then stores and announces its choice, and GetValue reads the table
 * column of that choice. The table and the singletons are shared by the whole process, so the
 * fixture clears them after each test.
 */
#include "data/LanguageMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "data/D2TableMgr.h"
#include "data/RefLanguage.h"
#include "engine/core/Engine.h"

namespace {

// Sets the locale variables for one test and puts the old ones back.
class ScopedLocaleEnv {
  public:
    // A null argument unsets the variable for the test, which is not the same as setting it to "".
    // All three are handled, so a value from the machine's own environment cannot decide a case.
    ScopedLocaleEnv(const char* lcAll, const char* lcMessages, const char* lang) {
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            // Copied into a string because a later setenv or unsetenv may invalidate the pointer
            // from getenv. An empty optional remembers that the variable was not set, so the
            // destructor unsets it again.
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Set(0, lcAll);
        Set(1, lcMessages);
        Set(2, lang);
    }
    ~ScopedLocaleEnv() {
        for (int i = 0; i < 3; ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
    }

  private:
    static void Set(int i, const char* v) {
        if (v)
            setenv(kNames[i], v, 1);
        else
            unsetenv(kNames[i]);
    }
    // The constructor's Set(0), Set(1) and Set(2) rely on this order.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

TEST(LanguageFromLocale, Cases) {
    // The raw mapping, before start-up narrows it to a supported language: "zh" gives 6 and Polish
    // 27 here, while StartUpChoice expects 40 and 10 for them. An unknown language gives 42, but
    // an empty locale, C and POSIX give 10.
    const std::pair<const char*, int> cases[] = {
        {"zh_CN.UTF-8", 40},
        {"zh_SG", 40},
        {"zh_TW.UTF-8", 41},
        {"zh_HK", 41},
        {"zh", 6},
        {"de_DE.UTF-8", 15},
        {"de_AT@euro", 15},
        {"fr_CA", 14},
        {"pt_BR.UTF-8", 28},
        {"ja_JP", 22},
        {"pl_PL.UTF-8", 27},
        {"en_GB", 10},
        {"C", 10},
        {"POSIX", 10},
        {"C.UTF-8", 10},
        {"xx_YY", 42},
        {"", 10},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(LanguageMgr::LanguageFromLocale(locale), code) << locale;
}

struct LangListener {
    int calls = 0;
    void OnLangChange(ObjArray&) { ++calls; }
};

class Language : public ::testing::Test {
  protected:
    // Runs before the member engine_ is destroyed, so the singletons are reset while their store
    // still exists.
    void TearDown() override {
        RefLanguage::cacheMap.clear();
        ISingleton::ResetAll();
    }
    eng::Engine engine_;  // the store behind LocalSave
};

TEST_F(Language, StartUpChoice) {
    struct Case {
        std::optional<int> stored;
        const char* lcAll;
        const char* lang;
        int expected;
    } cases[] = {
        {std::nullopt, nullptr, "zh_CN.UTF-8", 40},
        {std::nullopt, nullptr, "zh", 40},           // unspecified Chinese reads simplified
        {std::nullopt, nullptr, "pl_PL.UTF-8", 10},  // unsupported: English
        {std::nullopt, nullptr, "nl_NL.UTF-8", 10},
        {std::nullopt, nullptr, "th_TH.UTF-8", 36},
        {std::nullopt, "ko_KR.UTF-8", "de_DE.UTF-8", 23},  // LC_ALL wins
        {std::nullopt, nullptr, nullptr, 10},
        {22, nullptr, "en_US.UTF-8", 22},  // the stored choice stays
        {99, nullptr, "de_DE.UTF-8", 99},  // used as stored, unchecked
    };
    for (const Case& c : cases) {
        ScopedLocaleEnv env(c.lcAll, nullptr, c.lang);
        // Init writes its choice to the store, so without this the result of one case would count
        // as the stored choice of the next and win over the locale.
        LocalSave::DeleteAll();
        if (c.stored) LocalSave::SetInt(LanguageMgr::CUR_LANGUAGE_KEY, *c.stored);
        LangListener listener;
        Send::RegisterMsg(SendType::LangChange,
                          BroadcastCallBack::Bind<&LangListener::OnLangChange>(&listener));
        LanguageMgr::Instance().Init();
        // The callback is bound to the address of a local, so it must be removed before the
        // listener goes out of scope at the end of this pass.
        Send::UnregisterMsg(SendType::LangChange,
                            BroadcastCallBack::Bind<&LangListener::OnLangChange>(&listener));
        EXPECT_EQ(LanguageMgr::Instance().CurLang(), c.expected) << (c.lang ? c.lang : "-");
        EXPECT_EQ(LocalSave::GetInt(LanguageMgr::CUR_LANGUAGE_KEY, -1), c.expected);
        EXPECT_EQ(listener.calls, 1);
        // Init runs again on the same instance in every pass, so this also shows that the
        // dictionary is not filled twice.
        EXPECT_EQ(LanguageMgr::Instance().languageDic.size(), 15u);
    }
    EXPECT_EQ(LanguageMgr::Instance().languageDic.at_index(1).second, "简体中文");
}

TEST_F(Language, GetValueFallsBackToTheKey) {
    // The JA cells are empty in every row. "\\n" is a backslash and an n in the table text, and
    // GetValue must return it as a real line break.
    D2TableMgr::LoadByTable(
        RefLanguage::cacheMap,
        D2TableMgr::LoadTableByText("language",
                                    "lang\nKey\tCN\tDE\tJA\n"
                                    "BOOST\t加速\tTURBO\t\n"
                                    "Two lines\t第一行\\n第二行\tZeile\\nZwei\t\n"
                                    "Gift {0}\t礼物 {0}\tGeschenk {0}\t\n",
                                    2, 3));
    LanguageMgr& lang = LanguageMgr::Instance();
    lang.SetCurLang(40);
    EXPECT_EQ(RefLanguage::GetValue("BOOST"), "加速");
    EXPECT_EQ(RefLanguage::GetValue("Two lines"), "第一行\n第二行");
    EXPECT_EQ(RefLanguage::GetValue("No row"), "No row");
    EXPECT_EQ(RefLanguage::GetValue(""), "");
    lang.SetCurLang(22);  // empty JA cell
    EXPECT_EQ(RefLanguage::GetValue("BOOST"), "BOOST");
    lang.SetCurLang(15);
    EXPECT_EQ(RefLanguage::GetValue("Two lines"), "Zeile\nZwei");
    EXPECT_EQ(RefLanguage::GetValueParam("Gift {0}", ObjArray{5}), "Geschenk 5");
    // With no argument to fill it, the placeholder stays in the text.
    EXPECT_EQ(RefLanguage::GetValueParam("Gift {0}", ObjArray{}), "Geschenk {0}");
    lang.SetCurLang(10);
    EXPECT_EQ(RefLanguage::GetValue("BOOST"), "BOOST");
    lang.SetCurLang(27);  // a code without a column reads the key
    // The key stands in for the text before the parameters are filled, so "Gift {0}" with "box"
    // still gives "Gift box".
    EXPECT_EQ(RefLanguage::GetValueParam("Gift {0}", ObjArray{std::string("box")}), "Gift box");
}

}  // namespace
