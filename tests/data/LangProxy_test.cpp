/*
 * Checks that LangProxy keeps a text widget in step with the current language. A small table gives
 * three keys in two languages, and each test puts labels into the scene, switches the language
 * through LanguageMgr and reads the widget text again. A proxy gets its key from a stored value,
 * from the widget's own text or from the static setters, and translates again on each switch.
 */
#include "data/LangProxy.h"

#include <gtest/gtest.h>

#include <string>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "data/D2TableMgr.h"
#include "data/LanguageMgr.h"
#include "data/RefLanguage.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/platform/EngineComponents.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"

namespace {

class LangProxyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only CN and DE are filled. In these tests 40 shows the CN text, 15 the DE text and 10
        // the key itself.
        D2TableMgr::LoadByTable(RefLanguage::cacheMap,
                                D2TableMgr::LoadTableByText("language",
                                                            "lang\nKey\tCN\tDE\n"
                                                            "BOOST\t加速\tTURBO\n"
                                                            "Free Cash\t免费金币\tGratis-Gold\n"
                                                            "Gift {0}\t礼物 {0}\tGeschenk {0}\n",
                                                            2, 3));
        // LanguageMgr is a singleton that keeps the language of the previous test, so each test
        // starts from 10.
        LanguageMgr::Instance().SetCurLang(10);
    }
    void TearDown() override {
        // Destroys the labels and their proxies before the rows they translate from are cleared.
        engine_.scenes().active().Clear();
        RefLanguage::cacheMap.clear();
    }
    // As a UI asset makes it: components and their stored values first, then the node wakes.
    eng::Text* MakeText(const std::string& initial, const std::string& presetKey = "",
                        bool active = true) {
        eng::Node* n = engine_.scenes().active().CreateRoot("label");
        // On an active node the proxy would wake before its key is set and take the widget text,
        // such as placeholder, as its key.
        n->SetActive(false);
        eng::Text* t = n->AddComponent<eng::Text>();
        t->SetText(initial);
        if (!presetKey.empty()) n->AddComponent<LangProxy>()->key = presetKey;
        n->SetActive(active);
        return t;
    }
    eng::Engine engine_;
};

TEST_F(LangProxyTest, AssetKeysAndWidgetTextFollowTheLanguage) {
    LanguageMgr::Instance().SetCurLang(15);
    // Inactive at creation, as in a window asset: the proxy wakes with the node.
    eng::Text* preset = MakeText("placeholder", "BOOST", false);
    eng::Text* fresh = MakeText("Free Cash");
    // This node is already awake and the proxy has no key, so it takes Free Cash from the widget
    // and translates it at once.
    fresh->node()->AddComponent<LangProxy>();
    EXPECT_EQ(fresh->text(), "Gratis-Gold");
    preset->node()->SetActive(true);
    EXPECT_EQ(preset->text(), "TURBO");
    LanguageMgr::Instance().SetCurLang(40);
    EXPECT_EQ(preset->text(), "加速");
    EXPECT_EQ(fresh->text(), "免费金币");
}

TEST_F(LangProxyTest, SettersRecordTheKeyAndArguments) {
    eng::Text* t = MakeText("");
    LangProxy::SetTextFormat(t, "Gift {0}", ObjArray{5});
    EXPECT_EQ(t->text(), "Gift 5");
    LangProxy::SetTextFormat(t, "Gift {0}", ObjArray{7});
    // The second call reuses the proxy that the first one added. A second proxy would answer
    // language switches too, with the old argument.
    EXPECT_EQ(t->node()->GetComponents<LangProxy>().size(), 1u);
    LanguageMgr::Instance().SetCurLang(15);
    EXPECT_EQ(t->text(), "Geschenk 7");
    // A plain text afterwards does not drag the old arguments along.
    LangProxy::SetText(t, "Gift {0}");
    EXPECT_EQ(t->text(), "Geschenk {0}");
    LanguageMgr::Instance().SetCurLang(40);
    EXPECT_EQ(t->text(), "礼物 {0}");
    LangProxy::SetText(nullptr, "BOOST");  // nothing happens
}

TEST_F(LangProxyTest, WithoutATextWidgetItStaysInert) {
    eng::Node* n = engine_.scenes().active().CreateRoot("plain");
    LangProxy* p = n->AddComponent<LangProxy>();
    EXPECT_FALSE(p->txt);
    LanguageMgr::Instance().SetCurLang(15);  // no listener to call
}

TEST_F(LangProxyTest, ADestroyedProxyLeavesTheBus) {
    eng::Text* t = MakeText("BOOST", "BOOST");
    eng::DestroyNow(t->node());
    LanguageMgr::Instance().SetCurLang(15);  // would call into the freed proxy
    eng::Text* other = MakeText("x", "BOOST");
    // The bus must still reach living proxies after one has left it.
    LanguageMgr::Instance().SetCurLang(40);
    EXPECT_EQ(other->text(), "加速");
}

TEST_F(LangProxyTest, AKeyStoredInAWindowAsset) {
    eng::RegisterEngineComponents();
    // The asset names its components by type, so both registrations must come before the load.
    LangProxy::RegisterComponent();
    auto tree = eng::LoadPrefabFromText(
        R"({"name": "title", "components": [{"type": "Text", "text": "RANDOM"},
                                            {"type": "LangProxy", "key": "BOOST"}]})",
        "title.json");
    ASSERT_TRUE(tree);
    LanguageMgr::Instance().SetCurLang(15);
    eng::Node* n = engine_.scenes().active().AddRoot(std::move(tree));
    // RANDOM is no key in the table, so TURBO can only come from the stored key.
    EXPECT_EQ(n->GetComponent<eng::Text>()->text(), "TURBO");
}

TEST_F(LangProxyTest, KeyArgumentsAreTranslatedAgainOnEverySwitch) {
    eng::Text* t = MakeText("");
    // A level beside a name: the name is a key of its own, the number is not.
    LangProxy::SetTextFormat(t, "Gift {0}", ObjArray{LangKey{"BOOST"}});
    EXPECT_EQ(t->text(), "Gift BOOST");
    LanguageMgr::Instance().SetCurLang(15);
    EXPECT_EQ(t->text(), "Geschenk TURBO");
    // A format that is no key is used as written, its key arguments still translated.
    LangProxy::SetTextFormat(t, "+{0}%{1}", ObjArray{25, LangKey{"Free Cash"}});
    EXPECT_EQ(t->text(), "+25%Gratis-Gold");
    LanguageMgr::Instance().SetCurLang(40);
    EXPECT_EQ(t->text(), "+25%免费金币");
}

}  // namespace
