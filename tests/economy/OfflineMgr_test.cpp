#include "economy/OfflineMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "economy/CurrencyMgr.h"
#include "engine/core/Engine.h"
#include "support/BoostFixture.h"
#include "world/WorldMgr.h"

namespace {

class OfflineTest : public RealTimeGame {
  protected:
    // Boots and stands in for the window: records every offer.
    void BootWithOffers() {
        BootAndListen();
        OfflineMgr::Instance().SetWindowOpener([this](std::int64_t off) { offers.push_back(off); });
    }
    // Leaves the app for `seconds` of wall time and comes back.
    void Away(double seconds) {
        engine().SendFocus(false);
        WallJump(seconds);
        engine().SendFocus(true);
    }
    // First purchase of the first task, as the item view makes it.
    void BuyFirstTask() {
        TaskInfo* t = WorldMgr::Instance().GetCurWorldInfo()->GetTaskMgr().GetTask(111);
        ASSERT_NE(t, nullptr);
        ASSERT_GE(CurrencyMgr::Instance().Gold(), t->GetCost());
        const int n = t->GetUpgradeUpCount();
        CurrencyMgr::Instance().MinusCoin(t->GetCost());
        t->Upgrade(n);
        ASSERT_GT(WorldMgr::Instance().PerSecondIncome(), 0.0);
    }
    std::int64_t StoredDate() { return std::stoll(Stored("OfflineDate")); }

    std::vector<std::int64_t> offers;
};

struct AwayCase {
    double away;
    std::vector<std::int64_t> offers;
};

class OfflineAway : public OfflineTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(OfflineAway, OffersFromFiveMinutesCappedAtHalfAnHour) {
    const AwayCase c = GetParam();
    BootWithOffers();
    Real(1.0);
    const double gold = CurrencyMgr::Instance().Gold();
    const std::int64_t left = Now();
    Away(c.away);
    EXPECT_EQ(offers, c.offers) << c.away;
    // Never before the latest time seen, also on a clock set back.
    EXPECT_EQ(StoredDate(), std::max(Now(), left));
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), std::max(Now(), left));
    // The offer pays only when collected.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold);
}

INSTANTIATE_TEST_SUITE_P(Offline, OfflineAway,
                         ::testing::Values(AwayCase{299, {}}, AwayCase{300, {300}},
                                           AwayCase{1800, {1800}}, AwayCase{7200, {1800}},
                                           // far in the future: still half an hour
                                           AwayCase{10.0 * 365 * 86400, {1800}},
                                           // clock set back while away
                                           AwayCase{-600, {}}, AwayCase{-7200, {}}));

TEST_F(OfflineTest, ClockSetBackPaysNothingUntilItPassesTheLatestTimeSeen) {
    BootWithOffers();
    const std::int64_t seen = Now();
    engine().SendFocus(false);
    WallJump(-3600);
    engine().SendFocus(true);
    EXPECT_TRUE(log().Contains("OffTime :0"));
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(StoredDate(), seen);
    EXPECT_EQ(Stored("ClockMark"), std::to_string(seen));

    // Away six minutes on the clock set back: it still reads before the mark.
    Away(360);
    EXPECT_TRUE(offers.empty());
    // Once it is past the mark, only the time beyond it counts.
    Away(3600);
    EXPECT_EQ(offers, (std::vector<std::int64_t>{360}));
}

// Clock changes by hand while the player is away or playing. Each step
// either plays `play` real seconds, or leaves with the clock moved by `jump`.
struct ClockStep {
    double jump = 0;
    double play = 0;
};
struct ClockCase {
    const char* name;
    std::vector<ClockStep> steps;
    std::vector<std::int64_t> offers;
};

class OfflineClock : public OfflineTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(OfflineClock, PaysOnlyTheTimeReallyAway) {
    const ClockCase c = GetParam();
    BootWithOffers();
    for (const ClockStep& s : c.steps) {
        if (s.play > 0) Real(s.play);
        if (s.jump != 0) Away(s.jump);
    }
    EXPECT_EQ(offers, c.offers) << c.name;
}

constexpr double kDay = 86400;

INSTANTIATE_TEST_SUITE_P(
    Offline, OfflineClock,
    ::testing::Values(
        ClockCase{"back_then_forward", {{-kDay}, {kDay}}, {}},
        ClockCase{
            "five_round_trips",
            {{-kDay}, {kDay}, {-kDay}, {kDay}, {-kDay}, {kDay}, {-kDay}, {kDay}, {-kDay}, {kDay}},
            {}},
        // Ten minutes played on the clock set back are play, not absence.
        ClockCase{"play_while_set_back", {{-kDay}, {0, 600}, {kDay + 360}}, {360}},
        ClockCase{"back_then_forward_past_the_true_time", {{-kDay}, {kDay + 1200}}, {1200}},
        // A clock set ahead pays once; until the true time catches up, nothing more.
        ClockCase{"ahead_then_corrected", {{3600}, {-3600}, {600}, {3000 + 400}}, {1800, 400}},
        ClockCase{"small_step_back_while_away", {{-5}, {400}}, {395}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineTest, ARoundTripAcrossRestartsPaysOnlyTheTimeReallyAway) {
    BootWithOffers();
    Shutdown();
    WallJump(-kDay);
    BootWithOffers();
    Real(0.6);  // the start-up check
    Real(600);  // played on the clock set back
    Shutdown();
    WallJump(kDay + 360);  // the clock put right, six minutes later
    BootWithOffers();
    Real(0.6);
    EXPECT_EQ(offers, (std::vector<std::int64_t>{360}));
}

TEST_F(OfflineTest, RepeatedFocusChangesRewriteTheDateAndOfferNothing) {
    BootWithOffers();
    for (int i = 0; i < 2; ++i) {
        engine().SendFocus(false);
        EXPECT_EQ(StoredDate(), Now());
        Real(10.0);
        WallJump(5);
        engine().SendFocus(true);
        EXPECT_EQ(StoredDate(), Now());
        Real(10.0);
    }
    EXPECT_TRUE(offers.empty());
    EXPECT_TRUE(log().Contains("OffTime :15"));
}

TEST_F(OfflineTest, AbsenceCountsFromQuitToTheNextStart) {
    BootWithOffers();
    Real(0.6);
    // A new installation: nothing to count, only the date written.
    EXPECT_TRUE(offers.empty());
    EXPECT_TRUE(log().Contains("OffTime :0"));
    EXPECT_NEAR(StoredDate(), Now(), 1);  // written half a second in

    const std::int64_t left = Now();
    Shutdown();  // the quit step stamps the leaving time
    WallJump(600);
    BootWithOffers();
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), left);
    Real(0.6);  // the start-up check runs half a second after the world loads
    EXPECT_EQ(offers, (std::vector<std::int64_t>{600}));
}

TEST_F(OfflineTest, RewardIsATenthOfTheIncomePerCountedSecond) {
    BootWithOffers();
    BuyFirstTask();
    const double income = WorldMgr::Instance().PerSecondIncome();
    OfflineMgr& mgr = OfflineMgr::Instance();
    EXPECT_DOUBLE_EQ(mgr.GetReward(income, 600), income * 600 * static_cast<double>(0.1f));
    Away(7200);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_DOUBLE_EQ(mgr.GetReward(income, offers[0]), income * 1800 * static_cast<double>(0.1f));
}

TEST_F(OfflineTest, NothingIsCountedBeforeInit) {
    MakeEngine();
    OfflineMgr& mgr = OfflineMgr::Instance();
    mgr.OnPause(true);
    mgr.OnPause(false);
    EXPECT_FALSE(LocalSave::HasKey("OfflineDate"));
    EXPECT_EQ(mgr.CountOffTime(), 0);
}

}  // namespace
