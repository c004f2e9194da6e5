/*
 * Opens and closes probe windows through the window manager and compares the hook log, the node
 * tree and the manager's own lists with what should follow. The fixture writes one asset per
 * probe, and a test that needs a damaged asset overwrites or removes it before the window is first
 * requested, because a created window is kept. Most probes have no animation, so their hooks have
 * all run when the call returns. The last test drives a reward dialog with real button taps.
 */
#include <algorithm>

#include "core/GameStateMgr.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "support/WindowFixture.h"

namespace {

// A probe's name is its key in several places: for TestB the log holds "TestB:OnClose", the asset
// is ui/Win_TestB.json, and openList and allList use "TestB". The strings in the tests must change
// along with the name.
PROBE_WINDOW(TestA);
PROBE_WINDOW(TestB);
PROBE_WINDOW(TestC);
PROBE_WINDOW(TestNever);
PROBE_WINDOW(TestMask1);
PROBE_WINDOW(TestMask2);
PROBE_WINDOW(TestPopup);
PROBE_WINDOW(TestNoInfo);

using Log = std::vector<std::string>;

class WindowMgrTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Register<TestA>();
        Register<TestB>();
        Register<TestC>();
        Register<TestNever>();
        Register<TestMask1>();
        Register<TestMask2>();
        Register<TestPopup>();
        Register<TestNoInfo>();
        // TestA and TestB share group 3. The probes written without a group count as group 0, as
        // the group close test shows with TestC.
        WriteWindow("TestA", R"("group": 3)");
        WriteWindow("TestB", R"("group": 3)");
        WriteWindow("TestC", "");
        WriteWindow("TestNever", "");
        WriteWindow("TestMask1", R"("mask": true)");
        WriteWindow("TestMask2", R"("mask": true)");
        // The two flags keep the window component on the root but leave out WindowInfo.
        WriteWindow("TestNoInfo", "", "[]", true, false);
        // A dialog whose content is a small panel; taps outside it close it.
        WriteWindow("TestPopup", R"("windowType": "Modal", "closeOnEmpty": true)",
                    R"([{"name": "Panel", "layer": 5, "rect": {"sizeDelta": [300, 200]},
                         "components": [{"type": "Image"}]}])");
    }
    // Windows of one type are children of that type's canvas node, so a parent check tells which
    // layer a window went to.
    static eng::Node* LayerOf(WindowType t) { return UIRootTwoD::Instance()->CanvasFor(t)->node(); }
};

TEST_F(WindowMgrTest, OpenRunsTheHooksOnceAndReopenChangesNothing) {
    mgr().OpenWindow<TestA>();
    EXPECT_EQ(HookLog(),
              (Log{"TestA:InitCtrl", "TestA:OnPreOpen", "TestA:InitMsg", "TestA:OnOpen"}));
    TestA* a = TestA::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->node()->name(), "Win_TestA");
    EXPECT_TRUE(a->node()->activeInHierarchy());
    EXPECT_EQ(a->node()->parent(), LayerOf(WindowType::Normal));

    mgr().OpenWindow<TestC>();
    // TestC was opened in between, so TestA is no longer the newest window. If reopening moved it
    // to the front, its sibling index and its place in openList would change.
    const int index = a->node()->GetSiblingIndex();
    HookLog().clear();
    mgr().OpenWindow<TestA>();
    EXPECT_TRUE(HookLog().empty());
    EXPECT_EQ(a->node()->GetSiblingIndex(), index);
    EXPECT_EQ(mgr().openList, (std::vector<std::string>{"TestA", "TestC"}));

    mgr().CloseWindow<TestA>();
    // ClearMsg comes first, so the window has stopped listening before its close hooks run.
    EXPECT_EQ(HookLog(), (Log{"TestA:ClearMsg", "TestA:OnPreClose", "TestA:OnClose"}));
    EXPECT_FALSE(a->node()->activeSelf());
    EXPECT_FALSE(a->hasOpen);
    // Windows are kept: opening again reuses the same object without a new InitCtrl.
    HookLog().clear();
    mgr().OpenWindow<TestA>();
    EXPECT_EQ(HookLog().front(), "TestA:OnPreOpen");
    EXPECT_EQ(TestA::Instance(), a);
}

TEST_F(WindowMgrTest, OpeningAGroupMemberClosesTheOthersOfThatGroupOnly) {
    mgr().OpenWindow<TestB>();
    mgr().OpenWindow<TestC>();
    HookLog().clear();
    mgr().OpenWindow<TestA>();
    EXPECT_FALSE(TestB::Instance()->hasOpen);
    EXPECT_TRUE(TestC::Instance()->hasOpen);
    EXPECT_EQ(mgr().openList, (std::vector<std::string>{"TestC", "TestA"}));
    // The new window is created first, then TestB closes completely, and only then does TestA
    // begin to open. The two are never open at once.
    EXPECT_EQ(HookLog(),
              (Log{"TestA:InitCtrl", "TestB:ClearMsg", "TestB:OnPreClose", "TestB:OnClose",
                   "TestA:OnPreOpen", "TestA:InitMsg", "TestA:OnOpen"}));

    // Group 0 is an ordinary value for a group close.
    mgr().CloseGroupWindow(0);
    EXPECT_FALSE(TestC::Instance()->hasOpen);
    EXPECT_TRUE(TestA::Instance()->hasOpen);
}

TEST_F(WindowMgrTest, ClosingANeverRequestedWindowCreatesItHidden) {
    // Closing looks the window up in the same way as opening and so creates it. Only InitCtrl is
    // logged: a window that is not open gets no close hooks.
    mgr().CloseWindow<TestNever>();
    EXPECT_EQ(HookLog(), (Log{"TestNever:InitCtrl"}));
    ASSERT_EQ(mgr().allList.count("TestNever"), 1u);
    BaseWindow* w = mgr().allList["TestNever"].Get();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->node()->activeSelf());
    EXPECT_FALSE(w->hasOpen);
    EXPECT_TRUE(mgr().openList.empty());
}

TEST_F(WindowMgrTest, TwoMaskedWindowsBorrowTwoMasksThatReturnToThePool) {
    mgr().OpenWindow<TestMask1>();
    mgr().OpenWindow<TestMask2>();
    // This must be an ASSERT on the count before the masks are inspected: each open window needs
    // one of its own.
    ASSERT_EQ(mgr().maskItemViewList.size(), 2u);
    eng::Node* layer = LayerOf(WindowType::Normal);
    for (BaseWindow* w : {static_cast<BaseWindow*>(TestMask1::Instance()),
                          static_cast<BaseWindow*>(TestMask2::Instance())}) {
        ASSERT_NE(w->mask, nullptr);
        eng::Node* m = w->mask->ItemGO();
        EXPECT_EQ(m->name(), "Mask");
        EXPECT_EQ(m->parent(), layer);
        // Later siblings are drawn on top, so a mask at index n with its window at n + 1 covers
        // whatever lies below but not the window itself.
        EXPECT_EQ(m->GetSiblingIndex() + 1, w->node()->GetSiblingIndex());  // right behind
        EXPECT_EQ(w->mask->State(), UIMaskState::Use);
    }
    mgr().CloseWindow<TestMask1>();
    mgr().CloseWindow<TestMask2>();
    // Returned masks stay in the list, inactive and marked None, ready for the next window.
    for (auto& v : mgr().maskItemViewList) {
        EXPECT_EQ(v->State(), UIMaskState::None);
        EXPECT_FALSE(v->ItemGO()->activeSelf());
    }
    mgr().OpenWindow<TestMask2>();
    // The reopened window takes a free mask. A pool that never reused one would hold 3 here.
    EXPECT_EQ(mgr().maskItemViewList.size(), 2u);
}

TEST_F(WindowMgrTest, TappingOutsideTheContentClosesAWindowWithAnEmptyCatcher) {
    mgr().OpenWindow<TestPopup>();
    TestPopup* p = TestPopup::Instance();
    ASSERT_TRUE(p->emptyClose);
    EXPECT_EQ(p->emptyClose->name(), "EmptyClose");
    // As the first child the catcher lies behind the content, so it only receives taps that the
    // content does not take.
    EXPECT_EQ(p->emptyClose->GetSiblingIndex(), 0);
    EXPECT_EQ(p->node()->parent(), LayerOf(WindowType::Modal));
    // On the panel: the panel is on top, nothing happens.
    EXPECT_TRUE(input.TapNode("UIRoot2D/ModalPanel/Win_TestPopup/Panel"));
    EXPECT_TRUE(p->hasOpen);
    // A point near the corner, outside the 300 by 200 panel, so the tap reaches the catcher.
    input.Tap({40, 40});
    EXPECT_FALSE(p->hasOpen);
}

TEST_F(WindowMgrTest, HitTestingReportsOnlyTheTopGraphicOfEachLayer) {
    mgr().OpenWindow<TestA>();
    mgr().OpenWindow<TestPopup>();
    eng::PointerEventData d;
    d.position = {375, 667};
    std::vector<eng::RaycastResult> hits;
    eng::EventSystem::Get().RaycastAll(d, hits);
    // Modal layer: the panel above its own catcher; the normal layer shows nothing here.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Panel");
    mgr().OpenWindow<TestMask1>();  // a full-screen mask in the normal layer
    eng::EventSystem::Get().RaycastAll(d, hits);
    // The same vector is passed again and holds 2 entries, not 1 + 2 = 3, so a call replaces the
    // earlier results. The modal layer comes before the normal one.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Panel");
    EXPECT_EQ(hits[1].gameObject->name(), "Mask");
}

TEST_F(WindowMgrTest, MissingAssetsAreLoggedOnceAndLaterCallsSayTheWindowIsNull) {
    Register<TestB>();
    // The file has to go before the first request, since that is when the asset is loaded.
    std::filesystem::remove(contentDir() + "/ui/Win_TestB.json");
    mgr().OpenWindow<TestB>();
    mgr().OpenWindow<TestB>();
    mgr().CloseWindow<TestB>();
    EXPECT_TRUE(log().Contains("Failed UIPrb_Local from ui/Win_TestB"));
    EXPECT_EQ(log().Count("无法获得窗口TestB资源！"), 1);
    // Two openings and one closing give three messages; a close that finds no window uses the same
    // text.
    EXPECT_EQ(log().Count("open window fail window is null TestB"), 3);
    EXPECT_EQ(TestB::Instance(), nullptr);
    // The name keeps an entry even though the load failed, and later calls do not report the
    // missing asset again.
    EXPECT_EQ(mgr().allList.count("TestB"), 1u);
}

TEST_F(WindowMgrTest, AnAssetWithoutItsWindowComponentStaysHidden) {
    // Overwrites the fixture's asset with one whose root lacks the TestC component.
    WriteWindow("TestC", "", "[]", false);
    mgr().OpenWindow<TestC>();
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "预制上没有挂对应的脚本:TestC"));
    EXPECT_TRUE(log().Contains("open window fail window is null TestC"));
    // The path has no UIRoot2D part: the object was instantiated but never placed in a layer.
    eng::Node* n = eng::InputDriver::FindByPath("Win_TestC");
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->activeSelf());
}

TEST_F(WindowMgrTest, AnAssetWithoutWindowInfoOpensWithTheDefaults) {
    mgr().OpenWindow<TestNoInfo>();
    // The missing settings are reported as an error but do not stop the opening; the window falls
    // back to the Normal layer.
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "WindowInfo missing on TestNoInfo"));
    ASSERT_NE(TestNoInfo::Instance(), nullptr);
    EXPECT_TRUE(TestNoInfo::Instance()->hasOpen);
    EXPECT_EQ(TestNoInfo::Instance()->node()->parent(), LayerOf(WindowType::Normal));
}

TEST_F(WindowMgrTest, ASecondUiRootDestroysItself) {
    mgr().OpenWindow<TestC>();
    UIRootTwoD* first = UIRootTwoD::Instance();
    auto tree = eng::Prefabs::Get().Instantiate(UIRootTwoD::kAssetPath);
    ASSERT_NE(tree, nullptr);
    eng::Node* n = engine().scenes().active().AddRoot(std::move(tree));
    // The second root notices the first while it is being added, so its message and its destroyed
    // state can be checked before any frame has run.
    EXPECT_TRUE(log().Contains(eng::LogLevel::Info, " UIRoot2D Already Awaked !!! "));
    EXPECT_FALSE(n->IsAlive());
    EXPECT_EQ(UIRootTwoD::Instance(), first);
    Frame();
}

TEST_F(WindowMgrTest, SwitchingGameStateClosesEveryGroup) {
    mgr().OpenWindow<TestA>();
    // TestA is in group 3 and TestC in group 0, so an empty openList means the switch is not
    // limited to one group.
    mgr().OpenWindow<TestC>();
    GameStateMgr::Instance().SwitchState(GameState::Main);
    EXPECT_TRUE(mgr().openList.empty());
}

}  // namespace

#include "window_framework/TipInfoWindow.h"

namespace {

// Counts how often the dialog hands its data back, which must be once per closing.
struct TestTip {
    int recycled = 0;
    void Recycle() { ++recycled; }
};

// OK only counts, while the close button also closes the window. That lets the test press both
// during a single opening, OK first.
class TestGift : public TipInfoWindow<TestGift, TestTip> {
    ENG_COMPONENT(TestGift)
    int ok = 0, declined = 0, refreshed = 0;
    void OnOKClick() override { ++ok; }
    void OnCloseClick() override {
        ++declined;
        CloseWindow();
    }
    void Refresh() override { ++refreshed; }
};

TEST_F(WindowMgrTest, RewardDialogButtonsAnswerOnlyWhileOpen) {
    Register<TestGift>();
    // Builds the JSON of one button node. The extra text goes in just before the closing brace and
    // so must start with a comma, as the children of btnOK do.
    auto button = [](const char* name, const char* extra = "") {
        return std::string(R"({"name": ")") + name +
               R"(", "layer": 5, "rect": {"sizeDelta": [200, 80]}, "components": [{"type": "Image"}, {"type": "Button"}])" +
               extra + "}";
    };
    WriteWindow(
        "TestGift", R"("windowType": "Modal", "mask": true)",
        R"([{"name": "Root", "layer": 5, "rect": {"stretch": true}, "children": [
                     {"name": "BG", "layer": 5, "rect": {"sizeDelta": [600, 600]}, "children": [)" +
            button("btnClose") + ", " +
            button(
                "btnOK",
                R"(, "children": [{"name": "Text", "rect": {}, "components": [{"type": "Text"}]}])") +
            R"(, {"name": "title", "rect": {}, "components": [{"type": "Text"}]},
                        {"name": "icon", "rect": {}, "components": [{"type": "Image"}]}]}]}])");
    // Everything sits at the centre; move the buttons out from under the title and icon.
    TestGift* g = TestGift::Instance();
    // Instance() gives the window before any OpenWindow call, so its layout and data can be
    // prepared while it is still closed.
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->btnOK && g->btnClose && g->txtTitle && g->txtBtn && g->imgIcon);
    // The buttons are 80 high, so at 200 from the centre they reach 240 and stay inside the 600
    // high BG, which ends at 300.
    g->btnOK->node()->GetComponent<eng::RectTransform>()->SetAnchoredPosition({0, -200});
    g->btnClose->node()->GetComponent<eng::RectTransform>()->SetAnchoredPosition({0, 200});

    TestTip tip;
    // Must be set before opening, because Refresh runs as part of it.
    g->tipInfo = &tip;
    mgr().OpenWindow<TestGift>();
    EXPECT_EQ(g->refreshed, 1);
    const std::string root = "UIRoot2D/ModalPanel/Win_TestGift/Root/BG/";
    EXPECT_TRUE(input.TapNode(root + "btnOK"));
    EXPECT_EQ(g->ok, 1);
    EXPECT_TRUE(input.TapNode(root + "btnClose"));
    EXPECT_EQ(g->declined, 1);
    EXPECT_FALSE(g->hasOpen);
    EXPECT_EQ(tip.recycled, 1);  // the offer is handed back when the dialog closes
    // The dialog also drops its pointer, so it no longer refers to the local tip when the test
    // ends.
    EXPECT_EQ(g->tipInfo, nullptr);
    // Closed: the handlers are gone even if the button is pressed directly.
    g->btnOK->Press();
    EXPECT_EQ(g->ok, 1);
}

}  // namespace
