// The tip column on the HUD: buttons for the tips out, newest at the bottom,
// the panel as tall as what it shows, buttons reused once tapped.

#include "game_windows/TipPanelProxy.h"

#include <gtest/gtest.h>

#include "support/TipFixture.h"

namespace {

class TipColumn : public TipGame {
  protected:
    void SetUp() override {
        TipGame::SetUp();
        BootWith(AdNetworkMode::Always);
    }
    float Height() { return Column().rectTr->sizeDelta().y; }
    float Row() {
        const auto* grid = Column().gridLayout.Get();
        return grid->cellSize.y + grid->spacing.y;
    }
    static std::string Icon(const TipBtnView* v) { return v->imgIcon->spriteName; }
};

TEST_F(TipColumn, ChestThenTrophyComeOutAtTheBottomAndThePanelFitsThem) {
    Step(129.5, 0.1);
    EXPECT_TRUE(Buttons().empty());
    EXPECT_FLOAT_EQ(Height(), 0.0f);
    Step(1.0, 0.1);
    ASSERT_EQ(Buttons().size(), 1u);
    EXPECT_EQ(Kind(Buttons()[0]), TipGiftType::Cash);
    EXPECT_EQ(Icon(Buttons()[0]), "Atlas/UI/chest_16");
    EXPECT_FLOAT_EQ(Height(), Row());

    Step(50.0, 0.1);
    ASSERT_EQ(Buttons().size(), 2u);
    EXPECT_EQ(Kind(Buttons()[1]), TipGiftType::GoldProduct);
    EXPECT_EQ(Icon(Buttons()[1]), "Atlas/UI/trophy");
    EXPECT_FLOAT_EQ(Height(), 2 * Row());

    // A third, as another group of tips would send it.
    TipInfo* chest = Buttons()[0]->tipInfo;
    Post(SendType::ShowTip, {chest});
    ASSERT_EQ(Buttons().size(), 3u);
    EXPECT_EQ(Buttons()[2]->tipInfo, chest);
    EXPECT_FLOAT_EQ(Height(), 3 * Row());

    // A tap opens the chest's window and the panel shrinks at once.
    ASSERT_TRUE(Tap(Buttons()[0]));
    EXPECT_TRUE(IsOpen("TipGiftWindow"));
    EXPECT_EQ(Buttons().size(), 2u);
    EXPECT_FLOAT_EQ(Height(), 2 * Row());
    // The tapped button is the one the next tip takes.
    const size_t made = Column().viewList.size();
    Post(SendType::ShowTip, {chest});
    EXPECT_EQ(Column().viewList.size(), made);
    EXPECT_EQ(Buttons().size(), 3u);
}

TEST_F(TipColumn, DecliningAGiftFreesItsSlotAndTheTimersRunFromZero) {
    Step(181.0, 0.1);
    ASSERT_EQ(Buttons().size(), 2u);
    ASSERT_EQ(Gifts().curShowCount, 2);
    Step(300.0, 0.1);
    EXPECT_EQ(Buttons().size(), 2u);  // nobody taps: nothing more comes

    const double gold = CurrencyMgr::Instance().Gold();
    ASSERT_TRUE(Tap(Button(TipGiftType::Cash)));
    EXPECT_EQ(Gifts().curShowCount, 2);  // out until its window closes
    ASSERT_TRUE(IsOpen("TipGiftWindow"));
    Chest().btnClose->onClick.Invoke();
    Step(0.5, 0.1);
    EXPECT_FALSE(IsOpen("TipGiftWindow"));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), gold);
    EXPECT_TRUE(flights.empty());
    EXPECT_EQ(Gifts().curShowCount, 1);
    EXPECT_NEAR(Gifts().curGoldTime(), 0.5f, 0.15f);
    // No trophy before 130 s from the slot's freeing.
    Step(129.0, 0.1);
    EXPECT_EQ(Count(TipGiftType::GoldProduct), 1);
}

TEST_F(TipColumn, TipsAndTheirTimersStartAfreshWithEveryLaunch) {
    Step(181.0, 0.1);
    ASSERT_EQ(Buttons().size(), 2u);
    Shutdown();
    BootWith(AdNetworkMode::Always);
    EXPECT_TRUE(Buttons().empty());
    EXPECT_EQ(Gifts().curShowCount, 0);
    Step(129.5, 0.1);
    EXPECT_TRUE(Buttons().empty());
    Step(1.0, 0.1);
    ASSERT_EQ(Buttons().size(), 1u);
    EXPECT_EQ(Kind(Buttons()[0]), TipGiftType::Cash);  // the first draw again
}

}  // namespace
