/*
 * Checks the wallet's arithmetic, storage and messages, along with the level and grade counters
 * that share its fixture. The engine is made but the game is not booted, so each test starts the
 * managers it needs and can prepare the store first. Starting a manager a second time stands for a
 * new session, which reveals what was really saved. Gold held in memory and gold written to the
 * store can differ, so many tests look at both. The listener tests also cover gains that happen
 * while an earlier gain is still being told.
 */
#include "economy/CurrencyMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "core/LocalSave.h"
#include "economy/GradeMgr.h"
#include "economy/LevelMgr.h"
#include "support/WorldFixture.h"

namespace {

class Wallet : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeEngine();
        msgs.Listen<SendType::GoldChange, SendType::CheckUpgradeViewButton, SendType::DiamondChange,
                    SendType::GradeChange, SendType::ExpChange>();
    }
    CurrencyMgr& wallet() { return CurrencyMgr::Instance(); }
    // The fallback text tells a missing key apart from any amount that was stored.
    std::string stored() { return LocalSave::GetString("Gold", "<none>"); }
    MsgLog msgs;
};

TEST_F(Wallet, TheCapIsTheLargestDoubleTimesSinglePrecision99Percent) {
    // The factor is 0.99 in single precision, slightly above 0.99. In double precision the product
    // would begin 1.77971620351 and this exact comparison would fail.
    EXPECT_EQ(CurrencyMgr::GOLD_CAP, 1.7797162206578303E+308);
}

// A missing key gives 100 and writes nothing, while an amount below 10 is raised to 10 and written
// back. Text that cannot be read as a double gives the cap, not the floor.
TEST_F(Wallet, StartingGoldComesFromTheStoreWithAFloorOfTen) {
    const std::string cap = Format::Number(CurrencyMgr::GOLD_CAP, "0");
    struct Case {
        std::optional<std::string> text;
        double gold;
        std::string after;  // the stored text after start-up
        bool logged;
    };
    // The case without a key comes first, before any other case has written one, as the loop never
    // deletes the key.
    const Case cases[] = {
        {std::nullopt, 100, "<none>", false},
        {"250", 250, "250", false},
        {"5", 10, "10", false},
        {"-40", 10, "10", false},
        {"lots", CurrencyMgr::GOLD_CAP, cap, true},
        {"1" + std::string(309, '0'), CurrencyMgr::GOLD_CAP, cap, true},  // beyond any double
        {"179" + std::string(306, '0'), CurrencyMgr::GOLD_CAP, cap,
         false},  // a double, above the cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("no key"));
        Shutdown();
        MakeEngine();
        if (c.text) LocalSave::SetString("Gold", *c.text);
        // Cleared just before start-up, so only errors from reading this case's text are counted.
        log().Clear();
        wallet().Init();
        EXPECT_EQ(wallet().Gold(), c.gold);
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(wallet().Diamond(), 0);
        // An error counts only if its message begins with the stored text itself, which ties it to
        // this case.
        bool logged = false;
        for (const auto& e : log().entries)
            logged |= e.level == eng::LogLevel::Error && c.text &&
                      e.message.rfind(*c.text + " Error:", 0) == 0;
        EXPECT_EQ(logged, c.logged);
    }
}

// Gold in memory takes the even neighbour of a half, while the stored text rounds halves away from
// zero. So 2.5 is held as 2 but written as 3.
TEST_F(Wallet, SetsRoundHalvesToEvenButStoreTheRequestedAmount) {
    wallet().Init();
    struct Case {
        double value;
        double gold;
        const char* text;
    };
    const Case cases[] = {{2.5, 2, "3"},
                          {3.5, 4, "4"},
                          {-2.5, -2, "-3"},
                          {7.49, 7, "7"},
                          {1e20, 1e20, "100000000000000000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        msgs.Clear();
        // Each case starts from the rounded gold of the one before. The first goes from 100 to 2.5
        // and reports a change of -97.5 with new gold of 2; the second reports 3.5 - 2 = 1.5.
        const double before = wallet().Gold();
        wallet().SetGold(c.value);
        EXPECT_EQ(wallet().Gold(), c.gold);
        EXPECT_EQ(stored(), c.text);
        // The change is measured from the requested value.
        ASSERT_EQ(msgs.Types(),
                  (std::vector<SendType>{SendType::GoldChange, SendType::CheckUpgradeViewButton}));
        EXPECT_EQ(std::any_cast<double>(msgs.Args(SendType::GoldChange)[0]), c.value - before);
        EXPECT_EQ(std::any_cast<double>(msgs.Args(SendType::GoldChange)[1]), c.gold);
        EXPECT_TRUE(msgs.Args(SendType::CheckUpgradeViewButton).empty());
    }
}

// The sum is 1.79e308, a valid double above the cap of about 1.78e308. Capping is a full set
// nested in the first one, so listeners hear of two changes. The inner one comes first and is
// measured from the sum down to the cap.
TEST_F(Wallet, GoldAboveTheCapIsCappedAfterACompleteCappedSet) {
    wallet().Init();
    wallet().SetGold(1.7e308);
    msgs.Clear();
    wallet().AddCoin(9e306);
    const double sum = 1.7e308 + 9e306;
    EXPECT_EQ(wallet().Gold(), CurrencyMgr::GOLD_CAP);
    ASSERT_EQ(msgs.Count(SendType::GoldChange), 2);
    EXPECT_EQ(std::any_cast<double>(msgs.Args(SendType::GoldChange, 0)[0]),
              CurrencyMgr::GOLD_CAP - sum);
    EXPECT_EQ(std::any_cast<double>(msgs.Args(SendType::GoldChange, 0)[1]), CurrencyMgr::GOLD_CAP);
    // The outer set finishes second: it reports the change that was asked for, but the gold it
    // tells is already capped.
    EXPECT_EQ(std::any_cast<double>(msgs.Args(SendType::GoldChange, 1)[0]), sum - 1.7e308);
    EXPECT_EQ(std::any_cast<double>(msgs.Args(SendType::GoldChange, 1)[1]), CurrencyMgr::GOLD_CAP);
    EXPECT_EQ(msgs.Count(SendType::CheckUpgradeViewButton), 2);
    // The requested amount is written out in full and capped again at the next start.
    EXPECT_EQ(stored(), Format::Number(sum, "0"));
    EXPECT_EQ(stored().size(), 309u);
    wallet().Init();
    EXPECT_EQ(wallet().Gold(), CurrencyMgr::GOLD_CAP);

    // A sum past the double range is capped the same way.
    wallet().AddCoin(1e308);
    EXPECT_EQ(wallet().Gold(), CurrencyMgr::GOLD_CAP);
    wallet().Init();
    EXPECT_EQ(wallet().Gold(), CurrencyMgr::GOLD_CAP);
    wallet().CheckOverflow(true);
    EXPECT_EQ(wallet().Gold(), CurrencyMgr::GOLD_CAP);
}

// NaN compares false with everything, so a check against the cap alone would let it through. It
// must be refused before anything is stored or sent, which the second start confirms by reading
// 100.
TEST_F(Wallet, NotANumberLeavesTheWalletAsItWas) {
    wallet().Init();
    msgs.Clear();
    wallet().AddCoin(std::numeric_limits<double>::quiet_NaN());
    wallet().SetDiamond(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(wallet().Gold(), 100);
    EXPECT_EQ(wallet().Diamond(), 0);
    EXPECT_EQ(msgs.Count(SendType::GoldChange), 0);
    EXPECT_EQ(msgs.Count(SendType::DiamondChange), 0);
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "CurrencyMgr: gold set to NaN, kept at 100"));
    wallet().Init();
    EXPECT_EQ(wallet().Gold(), 100);
}

TEST_F(Wallet, SpendingHasNoFloorAndDiamondsHaveNoCap) {
    wallet().Init();
    wallet().MinusCoin(130);
    // 100 - 130 is kept as -30, because the floor of 10 applies to loading and not to spending.
    EXPECT_EQ(wallet().Gold(), -30);
    wallet().DeleteData();
    EXPECT_EQ(wallet().Gold(), 10);

    msgs.Clear();
    wallet().AddDiamond(2.5);
    wallet().AddDiamond(1.5);
    wallet().MinusDiamond(1);
    EXPECT_EQ(wallet().Diamond(), 3);
    EXPECT_EQ(LocalSave::GetString("Diamond", ""), "3");
    EXPECT_EQ(msgs.Count(SendType::DiamondChange), 3);
    // Unlike gold, a diamond change carries no amounts, so a listener has to ask the wallet.
    EXPECT_TRUE(msgs.Args(SendType::DiamondChange).empty());
    EXPECT_EQ(msgs.Count(SendType::GoldChange), 0);
    wallet().SetDiamond(1e300);
    wallet().Init();
    EXPECT_EQ(wallet().Diamond(), 1e300);
    // Unreadable diamonds are logged and start at 0.
    LocalSave::SetString("Diamond", "x1");
    wallet().Init();
    EXPECT_EQ(wallet().Diamond(), 0);
    EXPECT_TRUE(log().IndexOf("x1 Error:") >= 0 ||
                log().entries.back().message.rfind("x1 Error:", 0) == 0);
}

// The tutorial reads gold and the unlock cost through functions supplied here. From 100, the first
// gain gives 99100 and stays short of 100000; the second gives 100100 and starts the guide.
TEST_F(Wallet, EarningAsksTheTutorialAboutItsGoldSteps) {
    wallet().Init();
    GuideMgr::Instance().Init();
    GuideMgr::Instance().world.gold = [] { return CurrencyMgr::Instance().Gold(); };
    GuideMgr::Instance().world.rankUnlockCost = [] { return 100000.0; };
    wallet().AddCoin(99000);
    EXPECT_FALSE(GuideMgr::Instance().IsInGuide());
    wallet().AddCoin(1000);
    EXPECT_TRUE(GuideMgr::Instance().IsInGuide());
    EXPECT_EQ(GuideMgr::Instance().CurGuideType(), GuideType::ClickRank);
}

// Adding a listener twice must not make it hear twice. The listeners are local objects held by
// pointer, so each is removed before it goes out of scope.
TEST_F(Wallet, GoldGainsReachEachListenerOnceUntilItLeaves) {
    struct Counter : IGoldGainListener {
        int told = 0;
        void OnGoldGain() override { ++told; }
    } a, b;
    wallet().Init();
    wallet().AddGoldGainListener(&a);
    wallet().AddGoldGainListener(&a);
    wallet().AddGoldGainListener(&b);
    wallet().AddCoin(5);
    wallet().MinusCoin(5);  // spending is not a gain
    EXPECT_EQ(a.told, 1);
    EXPECT_EQ(b.told, 1);
    wallet().RemoveGoldGainListener(&a);
    // A gain of 0 is still told, which is how b reaches 2 while the removed a stays at 1.
    wallet().AddCoin(0);
    EXPECT_EQ(a.told, 1);
    EXPECT_EQ(b.told, 2);
    wallet().RemoveGoldGainListener(&b);
    // A cleared tutorial no longer watches gold.
    GuideMgr::Instance().Init();
    GuideMgr::Instance().Clear();
    GuideMgr::Instance().world.gold = [] { return CurrencyMgr::Instance().Gold(); };
    GuideMgr::Instance().world.rankUnlockCost = [] { return 10.0; };
    // Gold is now 200, well over the cost of 10, so only the clearing can keep the guide from
    // starting.
    wallet().AddCoin(100);
    EXPECT_FALSE(GuideMgr::Instance().IsInGuide());
}

// Gains told while a gain is told (a listener that earns) have their own
// list of whom to tell: the outer round still reaches the rest, once.
TEST_F(Wallet, AGainToldDuringAGainLeavesTheOuterRoundWhole) {
    struct Counter : IGoldGainListener {
        int told = 0;
        IGoldGainListener* drop = nullptr;
        void OnGoldGain() override {
            // Only the first telling earns, which ends the recursion.
            if (++told != 1) return;
            if (drop) CurrencyMgr::Instance().RemoveGoldGainListener(drop);
            CurrencyMgr::Instance().AddCoin(1);
        }
    } a, b, c;
    wallet().Init();
    a.drop = &b;
    wallet().AddGoldGainListener(&a);
    wallet().AddGoldGainListener(&b);
    wallet().AddGoldGainListener(&c);
    const double before = wallet().Gold();
    wallet().AddCoin(10);
    // The 10 coins tell a, which drops b and earns 1. That second round tells a again, then c for
    // the first time, which earns 1 and opens a third round for a and c. Back in the outer round b
    // is skipped and c is told its third time.
    EXPECT_EQ(a.told, 3);
    EXPECT_EQ(b.told, 0);  // left before its turn in either round
    EXPECT_EQ(c.told, 3);  // its first telling earns once more
    // The 10 coins plus one each earned by a and c.
    EXPECT_EQ(wallet().Gold(), before + 12);
    wallet().RemoveGoldGainListener(&a);
    wallet().RemoveGoldGainListener(&c);
}

TEST_F(Wallet, LevelCountersWrapPastTheirMaximum) {
    LevelMgr& level = LevelMgr::Instance();
    // Each pair is the level set and the level expected. 3 is the highest, 4 wraps to 1, and 0 is
    // kept as it is. The wrapped value is the one stored.
    const std::pair<int, int> cases[] = {{1, 1}, {3, 3}, {4, 1}, {0, 0}};
    for (auto [set, expect] : cases) {
        level.SetLevel(set);
        EXPECT_EQ(level.Level(), expect);
        EXPECT_EQ(LocalSave::GetInt("LEVEL", -1), expect);
    }
    level.SetLogLevel(42);
    EXPECT_EQ(LocalSave::GetInt("LogLevel", -1), 42);
    EXPECT_EQ(level.CurLevelInfo(), nullptr);
}

TEST_F(Wallet, ExperienceRaisesTheGradeOneAtATime) {
    GradeMgr& grade = GradeMgr::Instance();
    grade.Init();
    EXPECT_EQ(grade.CurGrade(), 1);
    EXPECT_EQ(grade.MaxExp(), 200);
    ObjArray add{250};
    // 250 against a limit of 200 uses up 200 for the grade and carries 50 over towards the next
    // limit of 300.
    grade.OnExpAdd(add);
    EXPECT_EQ(grade.CurGrade(), 2);
    EXPECT_EQ(grade.CurExp(), 50);
    EXPECT_EQ(grade.MaxExp(), 300);
    EXPECT_EQ(LocalSave::GetInt("Grade", 0), 2);
    EXPECT_EQ(std::any_cast<int>(msgs.Args(SendType::GradeChange)[0]), 1);
    EXPECT_EQ(std::any_cast<int>(msgs.Args(SendType::GradeChange)[1]), 2);
    const ObjArray& exp = msgs.Args(SendType::ExpChange);
    // The message tells the amount added, then the experience and the limit as they stand after
    // the new grade.
    EXPECT_EQ(std::any_cast<int>(exp[0]), 250);
    EXPECT_EQ(std::any_cast<int>(exp[1]), 50);
    EXPECT_EQ(std::any_cast<int>(exp[2]), 300);
    // Far more than one grade's worth still gives one grade.
    grade.SetCurExp(5000);
    EXPECT_EQ(grade.CurGrade(), 3);
    // 5000 - 300 leaves 4700, which stays as it is and is not turned into further grades.
    EXPECT_EQ(grade.CurExp(), 4700);
    grade.Init();
    EXPECT_EQ(grade.CurGrade(), 3);
    // The grade is read back at the next start, but the experience towards the next one begins
    // again at 0.
    EXPECT_EQ(grade.CurExp(), 0);
}

}  // namespace
