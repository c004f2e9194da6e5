#include "economy/OfflineMgr.h"

#include <gtest/gtest.h>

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
    Away(c.away);
    EXPECT_EQ(offers, c.offers) << c.away;
    EXPECT_EQ(StoredDate(), Now());
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), Now());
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

TEST_F(OfflineTest, ClockSetBackCountsTheNextAbsenceFromNow) {
    BootWithOffers();
    engine().SendFocus(false);
    WallJump(-3600);
    engine().SendFocus(true);
    EXPECT_TRUE(log().Contains("OffTime :-3600"));
    EXPECT_TRUE(offers.empty());
    EXPECT_EQ(StoredDate(), Now());

    // Back on the corrected clock: the hour is not paid again, the new 6 minutes are.
    Away(360);
    EXPECT_EQ(offers, (std::vector<std::int64_t>{360}));

    // Set back while playing, then away and back: measured from the last return.
    WallJump(-900);
    Away(200);
    EXPECT_EQ(offers.size(), 1u);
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
