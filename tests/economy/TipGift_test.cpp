// The gift tips' timers and draws, on a hand-made gift table and a hand-run
// game clock.

#include "economy/TipGift.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Send.h"
#include "core/Singleton.h"
#include "data/D2TableMgr.h"
#include "data/RefTipGift.h"
#include "economy/TipGiftInfo.h"

namespace {

class TipGiftTest : public ::testing::Test {
  protected:
    // Gift rows "Index\tTipGiftType\tDesc".
    void Table(const std::string& rows) {
        RefTipGift::cacheMap.clear();
        const std::string text = "gifts\nIndex\tTipGiftType\tDesc\n" + rows;
        D2TableMgr::LoadByTable(RefTipGift::cacheMap,
                                D2TableMgr::LoadTableByText("tipgift", text, 2, 3));
        gifts.Init();
        shown_ = MsgConnection(SendType::ShowTip,
                               BroadcastCallBack::Bind<&TipGiftTest::OnShowTip>(this));
    }
    void TearDown() override {
        shown_.Disconnect();
        RefTipGift::cacheMap.clear();
        ISingleton::ResetAll();
    }
    void OnShowTip(ObjArray& objs) { out.push_back({now, Arg<TipInfo*>(objs, 0)}); }

    // Game seconds in frames of `dt`.
    void Run(double seconds, float dt = 0.05f) {
        const double end = now + seconds - 1e-6;
        while (now < end) {
            gifts.Advance(dt);
            now += dt;
        }
    }
    static TipGiftType Kind(const TipInfo* t) {
        auto* g = dynamic_cast<const TipGiftInfo*>(t);
        return g ? g->giftType() : TipGiftType::None;
    }

    struct Shown {
        double at;
        TipInfo* tip;
    };
    TipGift gifts;
    std::vector<Shown> out;
    double now = 0.0;

  private:
    MsgConnection shown_;
};

constexpr const char* kBoth = "1\tCash\tA chest\n2\tGoldProduct\tA trophy\n";

TEST_F(TipGiftTest, FirstChestAt130TrophyAt180ThenNothingWhileBothAreOut) {
    Table(kBoth);
    Run(129.9);
    EXPECT_TRUE(out.empty());
    Run(0.2);
    ASSERT_EQ(out.size(), 1u);  // the first draw always finds a chest
    EXPECT_EQ(Kind(out[0].tip), TipGiftType::Cash);
    Run(49.7);
    EXPECT_EQ(out.size(), 1u);
    Run(0.2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(Kind(out[1].tip), TipGiftType::GoldProduct);
    EXPECT_EQ(gifts.curShowCount, 2);
    EXPECT_FLOAT_EQ(gifts.curTime(), 0.0f);
    EXPECT_FLOAT_EQ(gifts.curGoldTime(), 0.0f);

    // Nobody taps: the timers stand still and nothing more comes.
    Run(1200.0);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(gifts.curTime(), 0.0f);
    EXPECT_FLOAT_EQ(gifts.curGoldTime(), 0.0f);
}

TEST_F(TipGiftTest, AFreedSlotRestartsBothTimersAndTrophiesComeEvery130Seconds) {
    // Only trophies: the chest draws find no row and the timers keep cycling.
    Table("2\tGoldProduct\tA trophy\n");
    Run(180.1);
    Run(129.8);
    ASSERT_EQ(out.size(), 1u);
    Run(0.2);
    ASSERT_EQ(out.size(), 2u);
    // Two of the same kind out at once, one row behind both.
    EXPECT_EQ(out[0].tip, out[1].tip);
    EXPECT_EQ(gifts.curShowCount, 2);

    Run(500.0);
    EXPECT_EQ(out.size(), 2u);
    out[0].tip->Recycle();  // its window closed
    const double freed = now;
    EXPECT_EQ(gifts.curShowCount, 1);
    Run(129.8);
    EXPECT_EQ(out.size(), 2u);
    Run(0.2);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[2].at - freed, 130.0, 0.1);
    for (const Shown& s : out) EXPECT_EQ(Kind(s.tip), TipGiftType::GoldProduct);
}

TEST_F(TipGiftTest, AfterTheFirstChestADrawFindsOneHalfOfTheTime) {
    Table(kBoth);
    Random::Seed(7);
    gifts.RandomTip();
    ASSERT_EQ(out.size(), 1u);
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        gifts.RandomTip();
        if (gifts.curShowCount > 0) out.back().tip->Recycle();
    }
    // 4000 fair coin flips: 5 standard deviations is 158.
    const int found = static_cast<int>(out.size()) - 1;
    EXPECT_NEAR(found, kDraws / 2, 158);
    EXPECT_EQ(gifts.curShowCount, 0);
}

TEST_F(TipGiftTest, NeverMoreThanTwoOutWhateverThePlayerDoes) {
    Table(kBoth);
    Random::Seed(11);
    std::vector<TipInfo*> open;  // tips out, oldest first
    size_t seen = 0;
    // Three hours; now and then the player opens a tip's window and closes it.
    for (int minute = 0; minute < 180; ++minute) {
        for (int s = 0; s < 60; ++s) {
            Run(1.0, 0.25f);
            for (; seen < out.size(); ++seen) open.push_back(out[seen].tip);
            ASSERT_LE(open.size(), 2u) << "at " << now << " s";
            ASSERT_EQ(gifts.curShowCount, static_cast<int>(open.size()));
        }
        if (!open.empty() && Random::Range(0, 3) == 0) {
            open.front()->Recycle();
            open.erase(open.begin());
        }
    }
    EXPECT_GT(out.size(), 20u);  // freed slots did bring new tips
}

}  // namespace
