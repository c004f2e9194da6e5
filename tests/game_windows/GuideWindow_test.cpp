// The tutorial's pointer window and the unlock window, on the real world.

#include "game_windows/GuideWindow.h"

#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "engine/platform/EngineComponents.h"
#include "engine/ui/UiComponents.h"
#include "game_windows/UnlockWindow.h"
#include "launch/WindowComponents.h"
#include "support/GameFixture.h"
#include "world/GuideMgr.h"
#include "world/WorldMgr.h"

namespace {

using G = GuideType;

// Counts messages and ignores what they carry, to tell how often gold was announced.
struct GoldChanges {
    int count = 0;
    void On(ObjArray&) { ++count; }
};

class GuideWindows : public GameFixture {
  protected:
    // The components are registered before the tests call Boot or MakeEngine themselves.
    void SetUp() override {
        GameFixture::SetUp();
        eng::RegisterEngineComponents();
        eng::RegisterUiComponents();
        RegisterWindowComponents();
    }
    void TearDown() override {
        // The pointer source is static and the first test sets it to a lambda that refers to a
        // local variable. Left in place, it would read that dead variable in the next test.
        GuideWindow::pointerPosition = nullptr;
        GameFixture::TearDown();
    }
    // This and rank() dereference what the world hands out, so they may be called only after Boot.
    WorldInfo& world() { return *WorldMgr::Instance().CurWorldInfo(); }
    BaseSceneInfo& rank() { return *world().GetSceneInfo(UpgradeType::Rank); }
    GuideWindow* guideWindow() { return GuideWindow::Instance(); }
    eng::Node* finger() { return guideWindow()->guideRT->node(); }
    glm::vec4 Color(const char* hex) { return ToolMgr::Instance().HexToColor(hex); }
};

TEST_F(GuideWindows, PointerWindowFollowsTheStepAndItsList) {
    Boot();
    Step(0.6);  // the first check comes half a second after the world loads
    ASSERT_TRUE(GuideMgr::Instance().IsInGuide());
    ASSERT_NE(guideWindow(), nullptr);
    EXPECT_TRUE(guideWindow()->IsOpen);
    EXPECT_EQ(guideWindow()->node()->parent()->name(), "TipsPanel");

    // A list button is pointed at only while it lies in the visible band.
    double y = -2.0;
    GuideWindow::pointerPosition = [&](G) {
        return glm::vec3(1.0f, static_cast<float>(y), 100.0f);
    };
    Frames(1);
    EXPECT_NEAR(finger()->position().x, 1.0f, 1e-4);
    EXPECT_TRUE(finger()->activeSelf());
    // The samples fence in the band: -4.3 hides the finger and -4.2 shows it, -2.0 shows it and
    // -1.1 hides it. The lambda holds y by reference, so a new value counts from the next frame.
    for (double outside : {-4.3, -1.1}) {
        y = outside;
        Frames(1);
        EXPECT_FALSE(finger()->activeSelf()) << outside;
    }
    y = -4.2;
    Frames(1);
    EXPECT_TRUE(finger()->activeSelf());

    // The running step belongs to list 1. Choosing list 0 pauses it and shuts the window; going
    // back to 1 resumes the same step.
    world().SetCurSelectIndex(0);  // the player looks at the Home list
    EXPECT_FALSE(guideWindow()->IsOpen);
    world().SetCurSelectIndex(1);
    EXPECT_TRUE(guideWindow()->IsOpen);
    Send::SendMsg(SendType::CurGuideOver);
    EXPECT_FALSE(guideWindow()->IsOpen);
}

TEST_F(GuideWindows, UnlockWindowOpensAtTheThresholdAndSpendsNothing) {
    Boot();
    BaseSceneInfo& scene = rank();
    ASSERT_FALSE(scene.IsUnlock());
    const double cost = scene.GetUnlockCost();
    CurrencyMgr::Instance().SetGold(cost - 1);
    UnlockWindow* w = UnlockWindow::Instance();
    ASSERT_NE(w, nullptr);
    w->OpenWindow(&scene);
    EXPECT_TRUE(w->IsOpen());
    EXPECT_EQ(w->txtDesc->text(), "Unlock Rank");
    // The expected text comes from ACNum too, so this checks which number is shown and not how it
    // is formatted.
    EXPECT_EQ(w->txtCost->text(), "$" + ToolMgr::Instance().ACNum(cost, false, 3));
    EXPECT_EQ(w->imgIcon->spriteName, "Atlas/UI/Rank");
    EXPECT_FALSE(w->btnUnlock->interactable);
    EXPECT_EQ(w->imgButton->color(), Color("#BBBCBB"));
    EXPECT_EQ(w->shadowButton->effectColor, Color("#909090"));
    // Gold is one short of the cost, so a press on the disabled button must have no effect.
    w->btnUnlock->Press();
    EXPECT_FALSE(scene.IsUnlock());

    // Gold earned while open turns the button green: exactly the cost is enough.
    CurrencyMgr::Instance().AddCoin(1);
    EXPECT_TRUE(w->btnUnlock->interactable);
    EXPECT_EQ(w->imgButton->color(), Color("#27F264"));
    EXPECT_EQ(w->shadowButton->effectColor, Color("#18983F"));

    // Registered after AddCoin, so the count covers the press alone.
    GoldChanges changes;
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Bind<&GoldChanges::On>(&changes));
    w->btnUnlock->Press();
    // Must come off before the test ends, since the callback points at the local counter.
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Bind<&GoldChanges::On>(&changes));
    EXPECT_TRUE(scene.IsUnlock());
    // The gold was cost - 1, then one coin was added, and unlocking leaves it there: the cost is a
    // threshold, not a price. One GoldChange is still sent, although the balance stays the same.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), cost);
    EXPECT_FALSE(w->IsOpen());
    EXPECT_EQ(changes.count, 1);
}

TEST_F(GuideWindows, LastStepPointsAtTheUnlockButton) {
    MakeEngine();
    // Seven of the eight steps are stored as done before Boot, which leaves RankUnlock as the one
    // that decides whether the tutorial is over.
    for (G g : {G::FirstUnlock, G::SecondUnlock, G::ClickHome, G::FurnitureUnlock, G::ClickExtra,
                G::ExtraUnlock, G::ClickRank})
        LocalSave::SetInt(GuideTypeName(g), 1);
    Boot();
    Step(0.6);
    CurrencyMgr::Instance().SetGold(rank().GetUnlockCost());
    // List 2 is the rank list. With it selected and the gold at the cost, the check below can
    // start RankUnlock.
    world().SetCurSelectIndex(2);
    GuideMgr::Instance().GuideCheck(G::RankUnlock);
    ASSERT_EQ(GuideMgr::Instance().CurGuideType(), G::RankUnlock);
    UnlockWindow::Instance()->OpenWindow(&rank());
    Step(0.4);  // past the window's opening scale
    const glm::vec3 button = UnlockWindow::Instance()->GetUnlockButtonPos();
    EXPECT_NEAR(finger()->position().x, button.x, 1e-4);
    EXPECT_NEAR(finger()->position().y, button.y, 1e-4);
    EXPECT_TRUE(finger()->activeSelf());  // not a list step: no band
    // The test sends no CurGuideOver here: the unlock itself has to end the last step and with it
    // the tutorial.
    UnlockWindow::Instance()->btnUnlock->Press();
    EXPECT_TRUE(GuideMgr::Instance().IsGuideOver());
}

}  // namespace
