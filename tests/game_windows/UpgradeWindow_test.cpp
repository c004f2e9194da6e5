// The upgrade panel on the real start-up: buying from the rows, the purchase
// step, locked rows and their conditions, the tabs, folding, and the
// tutorial's finger over it.

#include "game_windows/UpgradeWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/UiSystem.h"
#include "game_windows/BuyButtonState.h"
#include "game_windows/GuideWindow.h"
#include "game_windows/OfflineWindow.h"
#include "game_windows/UnlockWindow.h"
#include "support/GameFixture.h"
#include "window_framework/WindowMgr.h"
#include "world/GuideMgr.h"
#include "world/WorldMgr.h"

namespace {

using G = GuideType;
using U = UpgradeType;

// The tab and fold messages as they went out, with their arguments.
struct Recorder {
    // Arguments are stored by value, so they can be read after the message has been handled.
    std::vector<std::pair<SendType, ObjArray>> seen;
    // The handlers are bound to this object's address, so a Recorder must stay where it was built.
    // Declared after seen, it is destroyed before the vector the handlers write to.
    MsgConnections msgs;
    Recorder() {
        msgs.Add<&Recorder::OnSelectScene>(SendType::SelectScene, this);
        msgs.Add<&Recorder::OnSetSelectUpgrade>(SendType::SetSelectUpgrade, this);
        msgs.Add<&Recorder::OnCameraFarChange>(SendType::CameraFarChange, this);
    }
    void OnSelectScene(ObjArray& a) { seen.emplace_back(SendType::SelectScene, a); }
    void OnSetSelectUpgrade(ObjArray& a) { seen.emplace_back(SendType::SetSelectUpgrade, a); }
    void OnCameraFarChange(ObjArray& a) { seen.emplace_back(SendType::CameraFarChange, a); }
    int Count(SendType k) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& s : seen) n += s.first == k;
        return n;
    }
};

// Prepares a save, starts the game on it and reaches rows, tabs and the finger by task id or
// index. SkipTutorial and Own write the save, so they come before Start; a test that wants a
// second player calls Fresh and begins again. The accessors ask the singletons on every call, so
// they follow a restart or a reloaded world, where a reference kept from before would not.
class UpgradeWindowTest : public GameFixture {
  protected:
    static constexpr const char* kWindow = "UIRoot2D/NormalPanel/Win_UpgradeWindow/";

    void TearDown() override {
        // A static outlives the fixture, so it is cleared here to keep one test's pointer out of
        // the next.
        GuideWindow::pointerPosition = nullptr;
        GameFixture::TearDown();
    }

    // Levels stored before the start, as a returning player has them.
    void Own(std::initializer_list<std::pair<int, int>> levels) {
        // Tests call SkipTutorial and Own together, so a second MakeEngine has to keep what was
        // written after the first. The pair {111, 10} becomes the key Task_111_World0_Level with
        // the value 10.
        MakeEngine();
        for (auto [id, level] : levels)
            LocalSave::SetInt("Task_" + std::to_string(id) + "_World0_Level", level);
    }
    void SkipTutorial() {
        MakeEngine();
        // Steps are numbered from 1 and GUIDE_COUNT is itself a step, hence the <=. Each step gets
        // its own flag, and the tutorial as a whole gets another below.
        for (int g = 1; g <= GuideMgr::GUIDE_COUNT; ++g)
            LocalSave::SetInt(GuideTypeName(static_cast<G>(g)), 1);
        LocalSave::SetInt(GuideMgr::GUIDE_OVER, 1);
    }
    // Another player: a new save in the same folder.
    void Fresh() {
        // The game is shut down before its store is deleted. The -wal and -shm files are SQLite's
        // companions to the database and go with it, so that no old data is left beside a new one.
        // A file that does not exist is no error for remove.
        Shutdown();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(storePath() + suffix);
    }
    void Start() {
        Boot();
        Step(0.6);  // past the first tutorial check
    }

    WorldInfo& World() { return *WorldMgr::Instance().CurWorldInfo(); }
    TaskInfo& Task(int id) { return *World().GetTaskMgr().GetTask(id); }
    UpgradeWindow& Window() { return *UpgradeWindow::Instance(); }
    UpgradeView& List(U type) { return *Window().GetUpgradeView(type); }
    // at() throws on an index past the end, so a list that came out too short fails the test
    // instead of reading stray memory.
    UpgradeItemView& Row(U type, int index) { return *List(type).itemViewList.at(index); }
    // Looks in the list of the task's own type. The extra levels row for the same task lives in
    // the Supplementary list and has to be asked for there.
    UpgradeItemView& RowOf(int id) { return *List(Task(id).GetUpgradeType()).ItemOf(&Task(id)); }
    double Gold() { return CurrencyMgr::Instance().Gold(); }
    void SetGold(double g) { CurrencyMgr::Instance().SetGold(g); }
    // Reads the store and not the task, so a level that was raised but not saved is noticed. The
    // default of -1 tells a task that was never stored from one stored at level 0.
    int StoredLevel(int id) {
        return store().GetInt("Task_" + std::to_string(id) + "_World0_Level", -1);
    }

    // A tap where a person would put the finger: on the node's centre.
    void Tap(eng::Node* n) {
        // The node is dereferenced on the next line, so null has to end the helper here.
        ASSERT_NE(n, nullptr);
        input.Tap(eng::InputDriver::ScreenPointOf(*n));
    }
    void TapBuy(UpgradeItemView& row) { Tap(row.btnUpgrade->node()); }
    void TapPath(const std::string& path) { ASSERT_TRUE(input.TapNode(kWindow + path)) << path; }
    void TapTab(int i) { TapPath("Root/Item Bar/SelectRoot/M" + std::to_string(i + 1)); }
    // Where the finger's tip is, on screen.
    glm::vec2 FingerTip() {
        // The node's position is in world units: dividing by kWorldPerDesign gives canvas units,
        // which CanvasToScreen turns into the screen point that the input driver takes. Depth is
        // dropped.
        const glm::vec3 p = Finger()->position();
        return eng::UiSystem::Get().CanvasToScreen(glm::vec2(p) / eng::ui::kWorldPerDesign);
    }
    eng::Node* Finger() { return GuideWindow::Instance()->guideRT->node(); }
    bool FingerShown() { return GuideWindow::Instance()->IsOpen && Finger()->activeInHierarchy(); }
    // Taps where the finger is drawn and not where the button is known to be, so a finger pointing
    // beside its target makes the following step of the test fail.
    void TapFinger() {
        ASSERT_TRUE(FingerShown());
        input.Tap(FingerTip());
        Frames(1);
    }
    // An unset handle gives an ordinary mismatch in the test's output instead of a null
    // dereference.
    std::string Text(const eng::Handle<eng::Text>& t) { return t ? t->text() : "<none>"; }
    glm::vec4 Hex(const char* h) { return ToolMgr::Instance().HexToColor(h); }

    // Hands the driver a way to run a frame of this fixture's game. The lambda holds this, so the
    // driver must not outlive the fixture.
    eng::InputDriver input{[this] { Frames(1); }};
};

TEST_F(UpgradeWindowTest, OpensOnTheExerciseListWithTheMainState) {
    Start();
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("UpgradeWindow"));
    ASSERT_NE(Window().CurUpgradeView, nullptr);
    EXPECT_EQ(Window().CurUpgradeView->upgradeType, U::Exercise);
    // There is a row for each task, hidden ones included, which is why rows can be addressed by
    // index below even when they show no content.
    EXPECT_EQ(List(U::Exercise).itemViewList.size(),
              World().GetTaskMgr().GetTaskList(U::Exercise)->size());
    // The scroll area has one content slot, and the shown list's rect sits in it; changing tabs
    // replaces it.
    EXPECT_EQ(Window().scroll->content.Get(), List(U::Exercise).RT.Get());
    EXPECT_EQ(Text(Window().selectView->txtTipName), "Barn Gym");
    EXPECT_EQ(Text(Window().selectView->txtUpgradeCont), "X1");
    // The first row is buyable; the next two are previews, the rest hidden.
    UpgradeItemView& first = Row(U::Exercise, 0);
    EXPECT_EQ(Text(first.txtTitle), "Jump rope");
    EXPECT_EQ(Text(first.txtUpgradeGroundCount), "UNLOCK");
    EXPECT_EQ(Text(first.txtCost), "$15");
    EXPECT_EQ(Text(first.txtLevel), "0/10");
    EXPECT_EQ(first.imgIcon->spriteName, "Atlas/UI/M2/jump_rope");
    EXPECT_EQ(first.imgButton->color(), Hex("#FF9100"));
    EXPECT_TRUE(Row(U::Exercise, 1).lock_showGO->activeSelf());
    EXPECT_TRUE(Row(U::Exercise, 2).lock_showGO->activeSelf());
    // A preview with no conditions of its own waits for the row above.
    EXPECT_EQ(Text(Row(U::Exercise, 1).lockTxtNeed), "Unlock the item above first");
    EXPECT_EQ(Text(Row(U::Exercise, 2).lockTxtNeed), "Requires");
    // The two lock overlays exclude each other: a row too far down shows the blank one, not the
    // preview.
    EXPECT_TRUE(Row(U::Exercise, 3).lock_cantShowGO->activeSelf());
    EXPECT_FALSE(Row(U::Exercise, 3).lock_showGO->activeSelf());
}

TEST_F(UpgradeWindowTest, BuyingTheFirstExerciseFromItsRowStoresTheLevelAndPaysItsPrice) {
    SkipTutorial();
    Start();
    const double before = Gold();
    UpgradeItemView& row = Row(U::Exercise, 0);
    ASSERT_EQ(row.task, &Task(111));
    // Taken before the tap, because afterwards GetCost gives the price of the next level, which is
    // what the row's cost text is compared with further down.
    const double price = Task(111).GetCost();
    TapBuy(row);
    EXPECT_EQ(StoredLevel(111), 1);
    EXPECT_EQ(Gold(), before - price);
    EXPECT_EQ(Text(row.txtUpgradeGroundCount), "x1 Lv");
    EXPECT_EQ(Text(row.txtLevel), "1/10");
    EXPECT_EQ(Text(row.txtIncome),
              "+$" + ToolMgr::Instance().ACNum(Task(111).GetIncome(), false, 3) + "/s");
    EXPECT_EQ(Text(row.txtCost), "$" + ToolMgr::Instance().ACNum(Task(111).GetCost(), false, 3));
    // The button's colour tells the two purchases apart: #FF9100 while the task is still to be
    // unlocked, #27F264 once it is owned and can be levelled.
    EXPECT_EQ(row.imgButton->color(), Hex("#27F264"));
    // The first exercise that changes the scene becomes the one shown.
    auto& exercise = static_cast<UpgradeItemExercise&>(row);
    EXPECT_EQ(World().GetTaskMgr().CurExerciseTask(), &Task(111));
    EXPECT_EQ(exercise.txtSelect->color(), Hex("#DDCA00"));
    EXPECT_EQ(Text(exercise.txtSelect), "Selected");
    // The next row is buyable now, and the extra levels list has the task.
    EXPECT_FALSE(Row(U::Exercise, 1).lock_showGO->activeSelf());
    ASSERT_EQ(List(U::Supplementary).itemViewList.size(), 1u);
    EXPECT_EQ(Row(U::Supplementary, 0).task, &Task(111));
}

TEST_F(UpgradeWindowTest, TheStepBuysAsManyLevelsAsItSaysCappedByGoldAndByTheLevelCap) {
    struct Case {
        int taps;        // on the step button: 1 = x10, 2 = x100
        int startLevel;  // of task 113 (cap 200)
        int affordable;  // levels the gold pays for (-1: plenty)
        int bought;
    };
    const Case cases[] = {
        {1, 1, -1, 10},    // x10 with gold to spare
        {1, 1, 3, 3},      // x10, gold for three
        {2, 1, 3, 3},      // x100, gold for three
        {1, 196, -1, 4},   // x10, four below the cap
        {2, 150, -1, 50},  // x100, fifty below the cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "taps " << c.taps << " from " << c.startLevel);
        // Each case is a player of its own: the save is written, the game started on it, and Fresh
        // clears both at the end of the round.
        SkipTutorial();
        // Task 113 opens once 112 has reached level 8, so the two tasks before it are stored far
        // enough along to make its row buyable.
        Own({{111, 10}, {112, 8}, {113, c.startLevel}});
        Start();
        TaskInfo& t = Task(113);
        // The summed price of n levels from the current one.
        auto sum = [&](int n) {
            // From level 1 with n = 3 the loop adds levels 1, 2 and 3: three times GetUnlockCost
            // plus six times GetCostMul. It starts at the task's present level, so the result
            // changes after a purchase.
            double s = 0;
            for (int l = t.Level; l < t.Level + n; ++l) s += t.GetUnlockCost() + t.GetCostMul() * l;
            return s;
        };
        // One coin above the exact sum pays for the wanted levels and leaves too little for
        // another. 1e15 stands for plenty and is still below 2^53, so whole prices are subtracted
        // without rounding.
        SetGold(c.affordable < 0 ? 1e15 : sum(c.affordable) + 1);
        for (int i = 0; i < c.taps; ++i) TapPath("Root/SelectBG/TopSelect/X Bg");
        EXPECT_EQ(Text(Window().selectView->txtUpgradeCont), c.taps == 1 ? "X10" : "X100");
        UpgradeItemView& row = RowOf(113);
        EXPECT_EQ(Text(row.txtUpgradeGroundCount), "x" + std::to_string(c.bought) + " Lv");
        // Both are read before the tap: buying raises t.Level, and sum would then price the levels
        // after those just bought.
        const double gold = Gold(), price = sum(c.bought);
        EXPECT_EQ(Text(row.txtCost), "$" + ToolMgr::Instance().ACNum(price, false, 3));
        TapBuy(row);
        EXPECT_EQ(StoredLevel(113), c.startLevel + c.bought);
        EXPECT_EQ(Gold(), gold - price);
        Fresh();
    }
}

// Short of gold, a buy button is greyed and marked; the mark goes with the shortage.
TEST_F(UpgradeWindowTest, AnUnaffordableBuyButtonCarriesAMarkBesidesItsGrey) {
    SkipTutorial();
    Own({{111, 10}, {112, 8}, {113, 1}});
    Start();
    UpgradeItemView& row = RowOf(113);
    const eng::Node* mark = row.btnUpgrade->node()->Find(BuyButtonState::SHORT_MARK);
    ASSERT_NE(mark, nullptr);
    // Gold is set directly, then a frame runs so that the button can react before it is checked;
    // the same pair of steps follows for the way back.
    SetGold(0);
    Frames(1);
    EXPECT_FALSE(row.btnUpgrade->interactable);
    EXPECT_TRUE(mark->activeInHierarchy());
    SetGold(1e15);
    Frames(1);
    EXPECT_TRUE(row.btnUpgrade->interactable);
    EXPECT_FALSE(mark->activeInHierarchy());
}

TEST_F(UpgradeWindowTest, TwentyTapsInARowNeverTakeGoldBelowZero) {
    SkipTutorial();
    Own({{111, 10}, {112, 8}, {113, 1}});
    Start();
    TaskInfo& t = Task(113);
    // Gold for two levels and a bit: the third tap finds too little.
    const double two = 2 * t.GetUnlockCost() + t.GetCostMul() * 3;
    SetGold(two + 5);
    UpgradeItemView& row = RowOf(113);
    // The point is worked out once, so all twenty taps land on the same spot, also after the
    // button has been disabled.
    const glm::vec2 at = eng::InputDriver::ScreenPointOf(*row.btnUpgrade->node());
    for (int i = 0; i < 20; ++i) {
        input.Tap(at);
        // Extra frames come after taps 4, 8, 12, 16 and 20 only, so the taps in between follow
        // each other more closely.
        if (i % 4 == 3) Frames(1);
        EXPECT_GE(Gold(), 0.0) << "tap " << i;
    }
    EXPECT_EQ(StoredLevel(113), 3);
    EXPECT_EQ(Gold(), 5.0);
    EXPECT_FALSE(row.btnUpgrade->interactable);
    EXPECT_EQ(row.imgButton->color(), Hex("#ABABAB"));

    // The extra levels spend the same way: five at most, never past the gold.
    TapTab(4);
    UpgradeItemView& extra = *List(U::Supplementary).ItemOf(&Task(111));
    // Enough for one extra level with half its price left over, so the remaining nineteen taps
    // must be refused.
    SetGold(Task(111).GetExtraCost() * 1.5);
    const glm::vec2 extraAt = eng::InputDriver::ScreenPointOf(*extra.btnUpgrade->node());
    for (int i = 0; i < 20; ++i) input.Tap(extraAt);
    EXPECT_EQ(Task(111).ExtraLevel, 1);
    EXPECT_GE(Gold(), 0.0);
    // With gold no longer the limit, the level cap alone has to stop the twenty taps.
    SetGold(1e15);
    for (int i = 0; i < 20; ++i) input.Tap(extraAt);
    EXPECT_EQ(Task(111).ExtraLevel, TaskInfo::EXTRA_LEVEL_MAX);
    EXPECT_EQ(Text(extra.txtLevel), "+25%Profit");
    EXPECT_TRUE(extra.yesGO->activeSelf());
    EXPECT_FALSE(extra.btnUpgrade->node()->activeSelf());
}

TEST_F(UpgradeWindowTest, ALockedTaskShowsTheLevelsItWaitsForAndOpensWhenTheyAreMet) {
    SkipTutorial();
    Own({{111, 10}, {112, 3}});
    Start();
    UpgradeItemView& row = RowOf(113);  // waits for Water bottle at level 8
    ASSERT_EQ(Task(113).State, TaskState::Lock_Show1);
    EXPECT_TRUE(row.lock_showGO->activeSelf());
    ASSERT_EQ(row.conditionTextList.size(), 1u);
    EXPECT_EQ(Text(row.conditionTextList[0]), "8 Water bottle");
    // White marks a condition still to be met; the same text is expected in #00FF0A once it is.
    EXPECT_EQ(row.conditionTextList[0]->color(), glm::vec4(1.0f));
    EXPECT_EQ(Text(row.lockTxtNeed), "Requires");
    EXPECT_EQ(Text(row.lockTxtName), "Helmet");
    // The overlay takes the taps: nothing is bought through it.
    SetGold(1e9);
    TapBuy(row);
    // Own stored no level for 113, so -1 shows that the tap wrote nothing at all.
    EXPECT_EQ(StoredLevel(113), -1);

    SetGold(1e9);
    // Task 112 starts at level 3 and the step is X1, so five taps bring it to the 8 that row 113
    // waits for. The row must open by itself, without a rebuilt list or a change of tab.
    for (int i = 0; i < 5; ++i) TapBuy(RowOf(112));
    EXPECT_EQ(Task(112).Level, 8);
    EXPECT_EQ(row.conditionTextList[0]->color(), Hex("#00FF0A"));
    EXPECT_EQ(Task(113).State, TaskState::Lock_CanUnlock);
    EXPECT_FALSE(row.lock_showGO->activeSelf());
    EXPECT_EQ(Text(row.txtUpgradeGroundCount), "UNLOCK");
    EXPECT_EQ(row.imgButton->color(), Hex("#FF9100"));
}

TEST_F(UpgradeWindowTest, EachTabShowsItsListAndTurnsTheWorldToItsScene) {
    SkipTutorial();
    Start();
    Recorder rec;
    struct Case {
        int tab;
        const char* tipName;
        const char* step;
    };
    // The order matters. Tab 1 is already shown at the start and would send nothing if it came
    // first; placed last, it is the current tab for the repeated tap after the loop. Tab 4 follows
    // tab 0 so that the scene it has to leave alone differs from the starting one.
    const Case cases[] = {{0, "Cozy Barn", "---"},
                          {4, "Auxiliary", "---"},
                          {3, "Rookie League", "X1"},
                          {2, "Town Ranking", "X1"},
                          {1, "Barn Gym", "X1"}};
    // Carried from case to case: tab 0 sets it to 0, and tab 4 must then still find the world at
    // 0.
    int scene = World().CurInSceneIndex;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Cleared before each tap, so the counts below belong to this tab alone.
        rec.seen.clear();
        TapTab(c.tab);
        // The tab's index doubles as the UpgradeType value and, except for tab 4, as the scene
        // index.
        const U type = static_cast<U>(c.tab);
        EXPECT_EQ(World().CurSelectIndex, c.tab);
        ASSERT_EQ(Window().CurUpgradeView, &List(type));
        EXPECT_EQ(Window().scroll->content.Get(), List(type).RT.Get());
        for (auto& [t, view] : Window().upgradeViewDic)
            EXPECT_EQ(view->ItemGO->activeSelf(), t == type);
        const auto* tasks = World().GetTaskMgr().GetTaskList(type);
        EXPECT_EQ(List(type).itemViewList.size(), tasks->size());
        // front() on an empty list is undefined, and the extra levels list has no rows until a
        // task qualifies.
        if (!tasks->empty()) {
            EXPECT_EQ(List(type).itemViewList[0]->task, tasks->front());
        }
        EXPECT_EQ(Text(Window().selectView->txtTipName), c.tipName);
        EXPECT_EQ(Text(Window().selectView->txtUpgradeCont), c.step);
        // The extra levels tab keeps the scene in view.
        if (c.tab != 4) scene = c.tab;
        EXPECT_EQ(World().CurInSceneIndex, scene);
        EXPECT_EQ(rec.Count(SendType::SelectScene), c.tab == 4 ? 0 : 1);
        EXPECT_EQ(rec.Count(SendType::SetSelectUpgrade), 1);
        // Gives the marker time to slide before its position is compared with the tab's.
        Step(0.2);
        EXPECT_NEAR(Window().bottomSelectView->selectBGTF->localPosition().x,
                    Window().bottomSelectView->selectRoot->GetChild(c.tab)->localPosition().x,
                    1e-3);
    }
    // The tab already shown does nothing.
    rec.seen.clear();
    TapTab(1);
    EXPECT_TRUE(rec.seen.empty());
    // Rank is still locked: turning to it offered its unlock.
    EXPECT_FALSE(World().GetSceneInfo(U::Rank)->IsUnlock());
}

TEST_F(UpgradeWindowTest, TheRankAndBattleTabsHintOnceTheirSceneCanBeUnlocked) {
    SkipTutorial();
    Start();
    const double rank = World().GetSceneInfo(U::Rank)->GetUnlockCost();
    BottomSelectView& tabs = *Window().bottomSelectView;
    // One coin below the price and then the price itself: the hint comes on at exactly the unlock
    // cost. No frame runs between SetGold and the checks, so the tabs have to answer within that
    // call.
    SetGold(rank - 1);
    EXPECT_FALSE(tabs.tipM3->activeSelf());
    SetGold(rank);
    EXPECT_TRUE(tabs.tipM3->activeSelf());
    EXPECT_FALSE(tabs.tipM4->activeSelf());
    SetGold(World().GetSceneInfo(U::Battle)->GetUnlockCost());
    EXPECT_TRUE(tabs.tipM4->activeSelf());
}

TEST_F(UpgradeWindowTest, FoldingMovesThePanelDownAndPullsTheCameraBack) {
    SkipTutorial();
    Start();
    Recorder rec;
    TopSelectView& header = *Window().selectView;
    EXPECT_NEAR(header.rt->anchoredPosition().y, TopSelectView::TOP_Y, 1e-3);
    TapPath("Root/SelectBG/TopSelect/bg02");
    ASSERT_EQ(rec.Count(SendType::CameraFarChange), 1);
    // The first argument is true when the panel folds down and false when it comes back up, as the
    // second message shows.
    EXPECT_TRUE(Arg<bool>(rec.seen[0].second, 0));
    EXPECT_FLOAT_EQ(Arg<float>(rec.seen[0].second, 1), 0.3f);
    Step(0.4);
    EXPECT_NEAR(header.rt->anchoredPosition().y, TopSelectView::DOWN_Y, 1e-3);
    // A half turn can be reported as 180 or -180 degrees, so only its size is compared.
    EXPECT_NEAR(std::abs(header.arrowTF->localEulerAngles().z), 180.0f, 1e-2);
    EXPECT_FALSE(header.curIsUp);
    TapPath("Root/SelectBG/TopSelect/bg02");
    Step(0.4);
    EXPECT_NEAR(header.rt->anchoredPosition().y, TopSelectView::TOP_Y, 1e-3);
    EXPECT_NEAR(header.arrowTF->localEulerAngles().z, 0.0f, 1e-2);
    ASSERT_EQ(rec.Count(SendType::CameraFarChange), 2);
    EXPECT_FALSE(Arg<bool>(rec.seen[1].second, 0));
}

TEST_F(UpgradeWindowTest, AMaxedTaskFoldsIntoACompactRow) {
    SkipTutorial();
    // Task 111 stands one level below its cap of 10, so a single tap completes it; 140 is stored
    // already complete, to cover a row that is built in the compact form.
    Own({{111, 9}, {140, 50}});
    Start();
    UpgradeItemView& row = RowOf(111);
    EXPECT_FALSE(row.yesGO->activeSelf());
    SetGold(1000);
    TapBuy(row);
    // The row that is maxed while on show gets time to shrink; the one built maxed, further down,
    // is checked with no such wait.
    Step(0.5);
    EXPECT_EQ(Task(111).Level, 10);
    EXPECT_NEAR(row.rt->sizeDelta().y, 80.0f, 1e-3);
    EXPECT_TRUE(row.yesGO->activeSelf());
    EXPECT_FALSE(row.btnUpgrade->node()->activeSelf());
    EXPECT_FALSE(row.txtIncome->node()->activeSelf());
    EXPECT_EQ(row.imgRoot->color(), Hex("#DEFFC4"));
    // Built already maxed: compact at once.
    TapTab(2);
    UpgradeItemView& rank = RowOf(140);
    EXPECT_NEAR(rank.rt->sizeDelta().y, 80.0f, 1e-3);
    EXPECT_TRUE(rank.yesGO->activeSelf());
    EXPECT_EQ(rank.imgIconBG->color(), Hex("#27F264"));
}

TEST_F(UpgradeWindowTest, RowsSpeakThePlayersLanguage) {
    SkipTutorial();
    // Task 112 stays below level 8, so row 113 is still locked and its condition texts can be
    // read.
    Own({{111, 10}, {112, 3}});
    // Written before Start, so the rows are built in this language from the beginning.
    LocalSave::SetInt("CurLanguage", 40);
    Start();
    EXPECT_EQ(Text(RowOf(113).conditionTextList.at(0)), "8 水壶");
    EXPECT_EQ(Text(RowOf(113).lockTxtName), "头盔");
    EXPECT_EQ(Text(RowOf(113).lockTxtNeed), "需要");
    EXPECT_EQ(Text(RowOf(112).txtUpgradeGroundCount), "x1 级");
    TapTab(0);
    EXPECT_EQ(Text(Row(U::Home, 0).txtUpgradeGroundCount), "购买");
}

TEST_F(UpgradeWindowTest, RowsScrolledOutOfTheVisibleBandDrawNothing) {
    SkipTutorial();
    Start();
    UpgradeItemView& first = Row(U::Exercise, 0);
    UpgradeItemView& tenth = Row(U::Exercise, 9);
    // Scrolled-out rows remain in the list; it is their root node that is switched off, so the row
    // references stay usable on both sides of the drag.
    EXPECT_TRUE(first.root->activeSelf());
    EXPECT_FALSE(tenth.root->activeSelf());
    // Drag the list up (screen y grows downwards) past the first rows.
    const glm::vec2 from = eng::InputDriver::ScreenPointOf(*Window().scroll->node());
    input.Drag(from, from - glm::vec2(0.0f, 600.0f), 12);
    Step(0.5);
    EXPECT_FALSE(first.root->activeSelf());
    EXPECT_TRUE(tenth.root->activeSelf());
}

TEST_F(UpgradeWindowTest, AWorldLoadedAgainGetsFreshRows) {
    SkipTutorial();
    Own({{111, 3}});
    Start();
    // Visiting both tabs makes sure that each list has been shown with the old tasks before the
    // world is replaced.
    TapTab(4);
    TapTab(1);
    // The world's objects are made anew (as on a move to the next world);
    // the rows must not keep the old tasks.
    WorldMgr::Instance().LoadWorldData();
    WorldMgr::Instance().LoadWorld(0);
    Step(1.5);  // a payment: every shown row re-checks its price
    // Addresses are compared because an old task would have the same id and level; Task(111) looks
    // the new one up at this moment.
    ASSERT_EQ(Row(U::Exercise, 0).task, &Task(111));
    EXPECT_EQ(Text(Row(U::Exercise, 0).txtLevel), "3/10");
    TapTab(4);
    ASSERT_EQ(List(U::Supplementary).itemViewList.size(), 1u);
    EXPECT_EQ(Row(U::Supplementary, 0).task, &Task(111));
    SetGold(1e6);
    // Buying through the row proves that it acts on the new task, whose level is read on the next
    // line.
    TapBuy(Row(U::Supplementary, 0));
    EXPECT_EQ(Task(111).ExtraLevel, 1);
}

// ---- the tutorial's finger

TEST_F(UpgradeWindowTest, ANewPlayerFollowsAllEightStepsByTappingWhereTheFingerPoints) {
    // The tutorial is not skipped here, so the steps run from the first one on an empty save.
    Start();
    GuideMgr& guide = GuideMgr::Instance();
    auto expectOn = [&](G step, glm::vec3 target) {
        // A failed ASSERT leaves only this lambda, and the test goes on. The target was worked out
        // by the caller, before the extra frame that lets the finger settle on it.
        ASSERT_EQ(guide.CurGuideType(), step);
        ASSERT_TRUE(guide.IsInGuide());
        Frames(1);
        EXPECT_NEAR(Finger()->position().x, target.x, 1e-4) << GuideTypeName(step);
        EXPECT_NEAR(Finger()->position().y, target.y, 1e-4) << GuideTypeName(step);
        EXPECT_TRUE(FingerShown()) << GuideTypeName(step);
    };
    expectOn(G::FirstUnlock, Row(U::Exercise, 0).GetButtonPos());
    TapFinger();
    EXPECT_EQ(Task(111).Level, 1);
    expectOn(G::SecondUnlock, Row(U::Exercise, 1).GetButtonPos());
    TapFinger();
    EXPECT_EQ(Task(112).Level, 1);

    // Provides the price of the coming purchase, so that the guide moves on to the tab and then to
    // the buy button. The same is done for the extra level and for the Rank scene.
    CurrencyMgr::Instance().AddCoin(Task(100).GetUnlockCost());
    expectOn(G::ClickHome, *Window().GetSelectButtonPos(0));
    TapFinger();
    expectOn(G::FurnitureUnlock, Row(U::Home, 0).GetButtonPos());
    TapFinger();
    EXPECT_EQ(Task(100).Level, 1);

    CurrencyMgr::Instance().AddCoin(Task(111).GetExtraUnlockCost());
    expectOn(G::ClickExtra, *Window().GetSelectButtonPos(4));
    TapFinger();
    expectOn(G::ExtraUnlock, Row(U::Supplementary, 0).GetButtonPos());
    TapFinger();
    EXPECT_EQ(Task(111).ExtraLevel, 1);

    CurrencyMgr::Instance().AddCoin(World().GetSceneInfo(U::Rank)->GetUnlockCost());
    expectOn(G::ClickRank, *Window().GetSelectButtonPos(2));
    TapFinger();
    // The step is checked first, but the button's position is read only after the window has
    // finished opening, since the target is a fixed point once passed on.
    ASSERT_EQ(guide.CurGuideType(), G::RankUnlock);
    Step(0.4);  // the unlock window's opening
    expectOn(G::RankUnlock, UnlockWindow::Instance()->GetUnlockButtonPos());
    TapFinger();
    EXPECT_TRUE(World().GetSceneInfo(U::Rank)->IsUnlock());
    EXPECT_TRUE(guide.IsGuideOver());
    EXPECT_FALSE(GuideWindow::Instance()->IsOpen);
}

TEST_F(UpgradeWindowTest, TheFingerKeepsOutOfTheWayOfTheWelcomeBackOffer) {
    Start();
    TapFinger();  // the first purchase: there is income to pay on return
    ASSERT_EQ(GuideMgr::Instance().CurGuideType(), G::SecondUnlock);
    Frames(1);
    ASSERT_TRUE(FingerShown());

    engine().SendFocus(false);
    // Only the wall clock moves while focus is away: ten minutes pass for the offline income
    // without a single game step.
    wall().AdvanceSeconds(600);
    engine().SendFocus(true);
    Step(0.3);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("OfflineWindow"));
    EXPECT_FALSE(Finger()->activeSelf());
    // Looked at again half a second later, in case a repeated tutorial check brings the finger
    // back over the offer.
    Step(0.5);
    EXPECT_FALSE(Finger()->activeSelf());

    OfflineWindow::Instance()->btnClose->Press();
    Step(0.1);
    ASSERT_FALSE(WindowMgr::Instance().IsOpen("OfflineWindow"));
    EXPECT_TRUE(FingerShown());
    // The finger returns to the same step as before the break, the second row's button.
    EXPECT_NEAR(Finger()->position().y, Row(U::Exercise, 1).GetButtonPos().y, 1e-4);
}

TEST_F(UpgradeWindowTest, TheFingerPausesWhileAnotherListIsShown) {
    Start();
    ASSERT_EQ(GuideMgr::Instance().CurGuideType(), G::FirstUnlock);
    TapTab(0);
    // Another list closes the guide window altogether; with the panel folded, further down, it is
    // the finger's own node that is checked for being switched off.
    EXPECT_FALSE(GuideWindow::Instance()->IsOpen);
    TapTab(1);
    Frames(1);
    EXPECT_TRUE(FingerShown());
    // Folded down, the row's button leaves the band the finger points into.
    TapPath("Root/SelectBG/TopSelect/bg02");
    Step(0.4);
    EXPECT_FALSE(Finger()->activeSelf());
    TapPath("Root/SelectBG/TopSelect/bg02");
    Step(0.4);
    EXPECT_TRUE(FingerShown());
}

}  // namespace
