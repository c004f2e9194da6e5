/*
 * Checks the HUD's top bar against the currency manager, and the coins that fly to its gold icon.
 * Gold is set or earned through CurrencyMgr, and the shown text is compared with ToolMgr's format
 * of both the live and the stored amount. The badge and the coin bursts are driven by posted
 * messages instead. The coin tests follow nodes between the canvas and the pool, stepping time far
 * enough for the flight to end.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "core/LocalSave.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyType.h"
#include "presentation/FxCoinProxy.h"
#include "support/HudFixture.h"
#include "window_framework/UIRootTwoD.h"
#include "window_framework/WindowMgr.h"

namespace {

class TopData : public HudGame {
  protected:
    void SetUp() override {
        HudGame::SetUp();
        Boot();
    }
    std::string Gold() { return Top().txtGold->text(); }
    static double StoredGold() {
        double v = 0;
        // EXPECT, because gtest's fatal asserts need a function returning void; a failed parse is
        // reported and the test runs on.
        EXPECT_TRUE(Util::TryDoubleParse(LocalSave::GetString(CurrencyMgr::GOLD, ""), v));
        return v;
    }
    eng::Node* Coins() { return UIRootTwoD::Instance()->systemCanvas->node(); }
};

TEST_F(TopData, EnteringMainOpensTheTopBarThenTheHud) {
    const auto& open = WindowMgr::Instance().openList;
    auto at = [&](const char* name) { return std::find(open.begin(), open.end(), name); };
    // Both names must be found first: a missing MainWindow would give end(), and the order check
    // below would pass.
    ASSERT_NE(at("TopDataWindow"), open.end());
    ASSERT_NE(at("MainWindow"), open.end());
    EXPECT_LT(at("TopDataWindow"), at("MainWindow"));
}

TEST_F(TopData, GoldTextIsTheAmountFormatOfTheStoredGoldAfterEveryTick) {
    // The purchase provides the income; without it the gold could not rise above its start value
    // in the loop.
    BuyFirstTask();
    const ToolMgr& tool = ToolMgr::Instance();
    EXPECT_EQ(Gold(), tool.ACNum(CurrencyMgr::Instance().Gold(), false, 3));
    const double income = WorldMgr::Instance().PerSecondIncome();
    EXPECT_EQ(Top().txtIncome->text(), "+$" + tool.ACNum(income, false, 3) + "/s");
    // Small amounts in full, large ones with their unit; the text follows every tick.
    for (double start : {200.0, 123456789.0}) {
        CurrencyMgr::Instance().SetGold(start);
        for (int tick = 0; tick < 3; ++tick) {
            Step(1.0);
            SCOPED_TRACE(testing::Message() << start << " tick " << tick);
            EXPECT_EQ(Gold(), tool.ACNum(CurrencyMgr::Instance().Gold(), false, 3));
            EXPECT_EQ(Gold(), tool.ACNum(StoredGold(), false, 3));
        }
        EXPECT_GT(CurrencyMgr::Instance().Gold(), start);
    }
    CurrencyMgr::Instance().AddDiamond(12);
    EXPECT_EQ(Top().txtDiamond->text(), tool.ACNum(12, false, 3));
}

TEST_F(TopData, TheBadgeShowsWhileDoubleIncomeRuns) {
    eng::Node* badge = Top().txtBoostMul->node();
    EXPECT_FALSE(badge->activeInHierarchy());
    Post(SendType::OpenDoubleIncome, {true});
    EXPECT_TRUE(badge->activeInHierarchy());
    Post(SendType::OpenDoubleIncome, {false});
    EXPECT_FALSE(badge->activeInHierarchy());
}

TEST_F(TopData, FlyingCoinsComeFromThePoolReachTheGoldIconAndGoBack) {
    const glm::vec3 from(0.5f, -2.0f, 100.0f);
    const glm::vec3 gold = Top().imgGold->node()->position();
    Post(SendType::ShowFlyEffect, {CurrencyType::Cash, from, 0});
    EXPECT_TRUE(Pooled(Coins(), "FxFly", true).empty());

    Post(SendType::ShowFlyEffect, {CurrencyType::Cash, from, 5});
    auto flying = Pooled(Coins(), "FxFly", true);
    ASSERT_EQ(flying.size(), 5u);
    for (eng::Node* c : flying) {
        ASSERT_NE(c->GetComponent<FxCoinProxy>(), nullptr);
        EXPECT_LT(glm::distance(c->position(), from), 1e-3f);
    }
    // The burst: 0.75 units out in 0.375 s, then 5 units a second to the icon.
    Step(0.375 + glm::distance(from, gold) / 5.0 + 0.3);
    EXPECT_TRUE(Pooled(Coins(), "FxFly", true).empty());
    EXPECT_EQ(Idle("FxFly"), 5u);
    // The pool keeps the nodes, so the saved pointers are still valid and show where each coin
    // ended.
    for (eng::Node* c : flying) EXPECT_LT(glm::distance(c->position(), gold), 1e-3f);

    // The next burst reuses them.
    Post(SendType::ShowFlyEffect, {CurrencyType::Cash, from, 3});
    // Five idle coins, three taken again: two stay inactive and no sixth is made.
    EXPECT_EQ(Pooled(Coins(), "FxFly", true).size(), 3u);
    EXPECT_EQ(Pooled(Coins(), "FxFly", false).size(), 2u);
    EXPECT_EQ(Idle("FxFly"), 2u);
}

TEST_F(TopData, ACoinWithoutABurstFliesStraightToItsTarget) {
    eng::Node* go = ObjectPool::Instance().Get("Particle", "FxFly", Coins(), false);
    ASSERT_NE(go, nullptr);
    auto* coin = go->AddComponent<FxCoinProxy>();
    coin->SetData("coin_02");
    // Five units to cover with no burst: at 0.5 s the coin must be under way, by 1.1 s arrived and
    // switched off.
    coin->Spawn({0, 0, 100}, {0, 5, 100}, 0.0f, 1.0f);
    EXPECT_FALSE(coin->canCollect);  // already on its way
    Step(0.5);
    EXPECT_GT(go->position().y, 0.5f);
    EXPECT_LT(go->position().y, 5.0f);
    Step(0.6);
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
