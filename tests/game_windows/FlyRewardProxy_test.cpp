/*
 * Plays the flying bonus through its whole life on game time: a minute's wait, a 2 s entry, drifts
 * from side to side, and an exit once 30 s have passed, or a tap that opens its offer. Buying the
 * first task comes first in most tests, because no bonus appears in a gym without income. Waits
 * are split into a step just short of a deadline and a small one across it, which pins the moment
 * down from both sides.
 */
#include "game_windows/FlyRewardProxy.h"

#include <gtest/gtest.h>

#include "core/Random.h"
#include "core/ToolMgr.h"
#include "engine/time/Time.h"
#include "support/FlyRewardFixture.h"

namespace {

class FlyBonus : public FlyRewardGame {};

TEST_F(FlyBonus, ComesAMinuteAfterTheLastOneLeftAndLeavesAfterHalfAMinute) {
    BuyFirstTask();
    Step(59.5);
    EXPECT_FALSE(BonusShown());
    Step(0.6);
    ASSERT_TRUE(BonusShown());
    EXPECT_TRUE(BoostMgr::Instance().IsShowFly());

    // Untapped: the exit flight starts once 30 s have passed since the entry.
    Step(29.7);
    EXPECT_FALSE(Bonus().isRecycle);
    Step(0.4);
    // isRecycle marks the start of the exit flight, not its end: the bonus stays on show for about
    // two more seconds.
    EXPECT_TRUE(Bonus().isRecycle);
    EXPECT_TRUE(BonusShown());
    Step(2.1);  // the exit flight
    EXPECT_FALSE(BonusShown());
    EXPECT_FALSE(BoostMgr::Instance().IsShowFly());

    // The next one counts from the moment this one left.
    Step(59.5);
    EXPECT_FALSE(BonusShown());
    Step(0.6);
    EXPECT_TRUE(BonusShown());
}

TEST_F(FlyBonus, APausedGameNeitherBringsNorSendsAwayABonus) {
    BuyFirstTask();
    Step(30.0);
    eng::Time::SetTimeScale(0.0f);
    Step(120.0, 0.1);
    EXPECT_FALSE(BonusShown());
    eng::Time::SetTimeScale(1.0f);
    // 30 s before the pause and 29.5 s after it make 59.5 s. The 120 s at time scale 0 add
    // nothing, so the bonus comes in the next step, at 60.2 s.
    Step(29.5);
    EXPECT_FALSE(BonusShown());
    Step(0.7);
    ASSERT_TRUE(BonusShown());

    eng::Time::SetTimeScale(0.0f);
    // Twice the length of a whole stay, yet the exit must not begin.
    Step(60.0, 0.1);
    EXPECT_TRUE(BonusShown());
    EXPECT_FALSE(Bonus().isRecycle);
    // The scale is static state of Time, so it is put back before the test ends.
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(FlyBonus, AGymWithoutIncomeGetsItsBonusOnTheFirstFrameItEarns) {
    Step(61.0);
    // The wait is over and the manager already reports a bonus, but nothing is on screen until
    // there is income.
    EXPECT_TRUE(BoostMgr::Instance().IsShowFly());
    EXPECT_FALSE(BonusShown());
    BuyFirstTask();
    Frames(1);
    EXPECT_TRUE(BonusShown());
}

TEST_F(FlyBonus, ItDriftsInsideTheScreenAndShowsTheModelOfItsOffer) {
    BuyFirstTask();
    WaitForBonus();
    eng::Node* item = Bonus().ItemGO.Get();
    EXPECT_EQ(item->position(), Bonus().spawnPos);
    // Drifts start when the entry ends (2 s) and every 7 s after, taking 4 s;
    // each ends on its target, on the side `dir` names, alternating sides.
    int expectDir = -1;
    // Each time is half a second after a drift ends: 2 + 4 + 0.5 = 6.5, then 7 s more per drift.
    // The next drift has not begun by then, and the last check at 27.5 s comes before the exit at
    // 30 s.
    for (double end : {6.5, 13.5, 20.5, 27.5}) {
        while (eng::Time::time() - Bonus().startTime < end) {
            Frames(1);
            const glm::vec3 p = item->position();
            // The bound of 3.75, half the canvas width in world units, applies only after the
            // entry, while the flight in may still be outside it.
            if (eng::Time::time() - Bonus().startTime > 2.0) {
                EXPECT_LT(std::abs(p.x), 3.75f);
            }
            EXPECT_NEAR(p.z, FlyRewardProxy::Z_POS, 1.5f);
        }
        EXPECT_EQ(Bonus().dir, expectDir) << end;
        const glm::vec3 target = Bonus().repePos;
        // repePos holds x without its side, and dir supplies the sign: a target x of 2 with dir -1
        // ends at -2.
        EXPECT_NEAR(item->position().x, target.x * static_cast<float>(expectDir), 1e-3f) << end;
        EXPECT_NEAR(item->position().y, target.y, 1e-3f) << end;
        expectDir = -expectDir;
    }
    int active = 0;
    for (auto& m : Bonus().rewardModelList) {
        ASSERT_TRUE(m);
        if (m->activeSelf()) {
            ++active;
            EXPECT_EQ(m->name(), FlyRewardProxy::ModelName(Bonus().curRewardType));
        }
    }
    EXPECT_EQ(active, 1);
}

TEST_F(FlyBonus, DuringASpeedBoostItAlwaysOffersCash) {
    BuyFirstTask();
    Post(SendType::OpenBoost, {true});
    // Show is called directly, with no waiting, and several times, since a single Coin could also
    // come up by chance.
    for (int i = 0; i < 6; ++i) {
        Bonus().Show();
        EXPECT_EQ(Bonus().curRewardType, FlyRewardType::Coin) << i;
        EXPECT_DOUBLE_EQ(Bonus().reward, WorldMgr::Instance().FlyGold());
    }
}

TEST_F(FlyBonus, ATapOnItBeatsTheTouchAreaAndOpensItsOffer) {
    BuyFirstTask();
    WaitForBonus();
    Step(2.5);  // drifting
    // Read before the tap, which takes the bonus away and opens the offer.
    const FlyRewardType kind = Bonus().curRewardType;
    const double gold = CurrencyMgr::Instance().Gold();
    TapBonus();
    EXPECT_EQ(touchAreaPresses, 0);
    EXPECT_FALSE(BonusShown());
    EXPECT_FALSE(BoostMgr::Instance().IsShowFly());
    ASSERT_TRUE(OfferOpen());
    EXPECT_EQ(Offer().curRewardType, kind);
    // Either kind may have been drawn, so the panels are checked against the kind and not against
    // a fixed answer.
    EXPECT_EQ(Offer().cashGo->activeSelf(), kind == FlyRewardType::Coin);
    EXPECT_EQ(Offer().boostGo->activeSelf(), kind == FlyRewardType::Boost);
    EXPECT_FALSE(Offer().incomeGo->activeSelf());
    if (kind == FlyRewardType::Coin) {
        EXPECT_DOUBLE_EQ(Offer().reward, WorldMgr::Instance().FlyGold());
        EXPECT_EQ(Offer().txtReward->text(), ToolMgr::Instance().ACNum(Offer().reward, false, 3));
    }
    // Declined: nothing paid, and the next bonus is a minute after the tap.
    ASSERT_TRUE(input.TapNode(std::string(kOfferPath) + "Root/BG/btnClose"));
    EXPECT_FALSE(OfferOpen());
    // The gym goes on earning while the dialog is open, so the gold may have grown a little; it
    // must only have grown by less than the reward.
    EXPECT_LT(CurrencyMgr::Instance().Gold() - gold, WorldMgr::Instance().FlyGold());
    Step(59.0);
    EXPECT_FALSE(BonusShown());
    Step(1.2);
    EXPECT_TRUE(BonusShown());
}

TEST_F(FlyBonus, ADialogOverTheBonusTakesTheTap) {
    BuyFirstTask();
    WaitForBonus();
    Step(2.5);
    // The double-income offer opens over the drifting bonus, its backdrop
    // covering the whole screen.
    ASSERT_TRUE(input.TapNode(kIncomeButton));
    Step(0.4);
    ASSERT_TRUE(OfferOpen());
    // TapNode returns true although the dialog takes the tap, so its result does not show that the
    // bonus was hit. The checks below do.
    ASSERT_TRUE(input.TapNode(kBonusPath));
    EXPECT_TRUE(BonusShown());
    EXPECT_EQ(Offer().curRewardType, FlyRewardType::DoubleIncome);
    EXPECT_EQ(touchAreaPresses, 0);
    // Closed again, the bonus takes taps once more.
    ASSERT_TRUE(input.TapNode(std::string(kOfferPath) + "Root/BG/btnClose"));
    ASSERT_TRUE(BonusShown());
    TapBonus();
    EXPECT_FALSE(BonusShown());
    // The same offer window is used again, now with the bonus's own kind.
    EXPECT_NE(Offer().curRewardType, FlyRewardType::DoubleIncome);
}

TEST_F(FlyBonus, WhereItIsNotTheWorldStillTurns) {
    BuyFirstTask();
    WaitForBonus();
    Step(2.5);
    // The far corner from any drift target.
    input.Tap(eng::UiSystem::Get().CanvasToScreen({-300.0f, 600.0f}));
    EXPECT_EQ(touchAreaPresses, 1);
    EXPECT_TRUE(BonusShown());
}

// The seed makes the random wobble repeatable. The path starts 0.4 above the given start, and the
// points between stay around that height, 2.4, without sloping towards the end.
TEST(FlyRewardPath, WobblesFromTheStartToExactlyTheEnd) {
    Random::Seed(5);
    const glm::vec3 start{2.0f, 2.0f, 99.0f}, end{-4.0f, -1.0f, 99.0f};
    const auto path = FlyRewardProxy::GetMovePath(start, end, 5);
    ASSERT_EQ(path.size(), 5u);
    EXPECT_EQ(path.front(), glm::vec3(2.0f, 2.4f, 99.0f));
    EXPECT_EQ(path.back(), end);
    for (int i = 1; i < 4; ++i) {
        // The step is the whole distance over the point count, -6 / 5 = -1.2, so x goes 0.8, -0.4,
        // -1.6. The last point is the end itself, which makes the final leg twice as long in x.
        EXPECT_NEAR(path[i].x, 2.0f - 1.2f * static_cast<float>(i), 1e-5f) << i;
        const float wobble = path[i].y - 2.4f;
        // Up on odd points, down on even ones.
        if (i % 2 == 1) {
            EXPECT_GE(wobble, 0.05f - 1e-5f) << i;
            EXPECT_LE(wobble, 0.15f + 1e-5f) << i;
        } else {
            EXPECT_GE(wobble, -0.15f - 1e-5f) << i;
            EXPECT_LE(wobble, -0.05f + 1e-5f) << i;
        }
        EXPECT_EQ(path[i].z, FlyRewardProxy::Z_POS);
    }
}

}  // namespace
