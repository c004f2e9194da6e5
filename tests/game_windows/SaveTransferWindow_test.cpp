/*
 * Plays save export and import from the settings rows to the end. An export writes the store's
 * entries as coded text into the data folder; an import reads such a file, shows what it holds and
 * waits for Cancel or Replace. Replace leaves a pending import and asks the program to quit, and
 * ApplyPending moves that save into the store on the next start, before Boot. The screen tests
 * begin with the settings window open, and another player's save must be in the folder before
 * Import is tapped.
 */
#include "game_windows/SaveTransferWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/LocalSave.h"
#include "core/SaveCode.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "engine/platform/AppControl.h"
#include "support/HudFixture.h"
#include "window_framework/KestovMsgTipWindow.h"
#include "window_framework/WindowMgr.h"

namespace save_transfer_test {

constexpr const char* kSaveGear = "UIRoot2D/NormalPanel/Win_TopDataWindow/Root/BtnSetting";
constexpr const char* kSaveRow = "UIRoot2D/ModalPanel/Win_SettingWindow/Root/BG/SaveRow/";
constexpr const char* kSaveWindow = "UIRoot2D/ModalPanel/Win_SaveTransferWindow/";
// The fixture's wall clock stands on 2027-01-15.
constexpr const char* kSaveExportName = "cowbell-save-2027-01-15.txt";

class SaveTransferScreen : public HudGame {
  protected:
    void SetUp() override {
        HudGame::SetUp();
        Boot();
        Step(0.6);
        ASSERT_TRUE(input().TapNode(kSaveGear));
        Step(0.3);
    }
    void TapRow(const char* button) {
        ASSERT_TRUE(input().TapNode(std::string(kSaveRow) + button)) << button;
        Step(0.3);
    }
    void TapWindow(const std::string& path) {
        ASSERT_TRUE(input().TapNode(kSaveWindow + path)) << path;
        Step(0.3);
    }
    std::string TextOf(const char* path) {
        const auto* t =
            Util::GetChildControl<eng::Text>(SaveTransferWindow::Instance()->node(), path);
        return t ? t->plainText() : "<none>";
    }
    // An empty string means that no notice is open, or that it has no title text.
    std::string Notice() {
        if (!WindowMgr::Instance().IsOpen("KestovMsgTipWindow")) return "";
        const eng::Text* t = KestovMsgTipWindow::Instance()->txtTitle.Get();
        return t ? t->plainText() : "";
    }
    // A node under a hidden parent counts as not shown. So does a path that finds nothing, which
    // means an EXPECT_FALSE on a misspelt path would pass.
    bool Shown(const char* path) {
        const eng::Node* n = SaveTransferWindow::Instance()->node()->Find(path);
        return n && n->activeInHierarchy();
    }
    // Another player's save, as their export file in this data folder.
    void PutExport(const SaveCode::Entries& entries, const std::string& name = kSaveExportName) {
        ASSERT_TRUE(SaveCode::WriteFile(dataDir() + "/" + name, SaveCode::Encode(entries)));
    }
    // Gold is stored as text, levels and play time as 64-bit integers. The import screen shows
    // this save as gold 777, 2 tasks (the entries are counted, the levels 4 and 2 are not added
    // up) and 2h 1m, from 2 * 3600 + 60 = 7260 seconds.
    static SaveCode::Entries Theirs() {
        return {{"Gold", std::string("777")},
                {"Task_1_World0_Level", std::int64_t(4)},
                {"Task_2_World0_Level", std::int64_t(2)},
                {std::string(SaveCode::kPlayTimeKey), std::int64_t(2 * 3600 + 60)}};
    }
};

TEST_F(SaveTransferScreen, ExportWritesTheDatedFileAndSaysWhereItWent) {
    CurrencyMgr::Instance().AddCoin(1234);
    Frames(2);
    TapRow("btnExport");
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("SaveTransferWindow"));
    EXPECT_TRUE(Shown(SaveTransferWindow::EXPORT_PATH));
    EXPECT_FALSE(Shown(SaveTransferWindow::CONFIRM_PATH));
    EXPECT_EQ(TextOf(SaveTransferWindow::TITLE_PATH), "Save exported");
    EXPECT_EQ(TextOf(SaveTransferWindow::FILE_PATH), kSaveExportName);
    // No window, no clipboard: the window does not claim one.
    EXPECT_FALSE(Shown(SaveTransferWindow::CLIPBOARD_PATH));
    // Play time ticks on between frames: the save as it is at the export itself.
    SaveTransferWindow::ExportSave();
    // Both exports use the same dated name, so this reads the later one.
    auto text = SaveCode::ReadFile(dataDir() + "/" + kSaveExportName);
    ASSERT_TRUE(text);
    const SaveCode::Decoded d = SaveCode::Decode(*text);
    ASSERT_TRUE(d);
    // Compares the complete set of entries, so a key that is lost, added or changed in type on the
    // way fails here.
    EXPECT_EQ(*d.entries, store().Entries());
    TapWindow("Root/BG/Export/btnOk");
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SaveTransferWindow"));
}

TEST_F(SaveTransferScreen, ImportShowsWhatTheSaveHoldsAndCancelKeepsTheSave) {
    PutExport(Theirs());
    TapRow("btnImport");
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("SaveTransferWindow"));
    EXPECT_EQ(TextOf(SaveTransferWindow::TITLE_PATH), "Import this save?");
    EXPECT_EQ(TextOf(SaveTransferWindow::GOLD_PATH), "777");
    EXPECT_EQ(TextOf(SaveTransferWindow::TASKS_PATH), "2");
    EXPECT_EQ(TextOf(SaveTransferWindow::TIME_PATH), "2h 1m");
    TapWindow("Root/BG/Confirm/btnCancel");
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SaveTransferWindow"));
    // Cancel must leave nothing behind that the next start would apply.
    EXPECT_FALSE(SaveCode::HasPendingImport(dataDir()));
    EXPECT_EQ(store().GetString("Gold"), "100");
    EXPECT_FALSE(store().HasKey("Task_1_World0_Level"));
}

TEST_F(SaveTransferScreen, TheNewestExportIsOfferedAndABrokenOneIsRefusedWithItsReason) {
    SaveCode::Entries older = Theirs();
    older["Gold"] = std::string("5");
    // This older file is intact. The refusal below therefore also shows that import does not fall
    // back to an earlier export when the newest one is broken.
    PutExport(older, "cowbell-save-2026-01-01.txt");
    std::string cut = SaveCode::Encode(Theirs());
    // Half of the code is gone, as after a copy that stopped midway.
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(SaveCode::WriteFile(dataDir() + "/" + kSaveExportName, cut));
    TapRow("btnImport");
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SaveTransferWindow"));
    EXPECT_EQ(Notice(), "This save code is incomplete");
}

TEST_F(SaveTransferScreen, WithNothingToImportThePlayerIsTold) {
    TapRow("btnImport");
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SaveTransferWindow"));
    EXPECT_EQ(Notice(), SaveTransferWindow::kNothingToImport);
}

// Replace hands the code to the next start and asks the program to end the
// run; the start applies it before the game reads anything.
TEST_F(SaveTransferScreen, ReplaceLoadsTheSaveOnTheFreshStart) {
    // Put in place before Replace is tapped, so that the quit request lands in a flag the test can
    // read while it goes on running.
    auto& control = engine().Emplace<eng::AppControl>();
    PutExport(Theirs());
    TapRow("btnImport");
    TapWindow("Root/BG/Confirm/btnReplace");
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("SaveTransferWindow"));
    EXPECT_TRUE(control.quitAsked);
    EXPECT_TRUE(SaveCode::HasPendingImport(dataDir()));

    // A new engine on the same data folder stands in for the next start. ApplyPending has to come
    // before Boot, or the managers would load the old save.
    Shutdown();
    MakeEngine();
    // No error text comes back, and the pending import is used up, so a further start would not
    // apply it again.
    EXPECT_EQ(SaveCode::ApplyPending(store(), dataDir()), std::nullopt);
    EXPECT_FALSE(SaveCode::HasPendingImport(dataDir()));
    Boot();
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 777.0);
    EXPECT_EQ(LocalSave::GetInt("Task_1_World0_Level", 0), 4);
}

TEST(SaveTransferWindow, BreakPathBreaksLongFoldersAfterSlashes) {
    // A line may run past the width to end on a slash: with width 12 the first piece,
    // /home/player/, has 13 characters. A long name without a further slash is broken in the
    // middle, and a folder shorter than the width stays whole.
    const struct {
        const char* folder;
        size_t width;
        const char* want;
    } cases[] = {
        {"/short/one", 38, "/short/one"},
        {"/home/player/.local/share/cowbell", 12, "/home/player/\n.local/share/\ncowbell"},
        {"/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 8, "/aaaaaaaaaaaaaaaaaaaaaaa\naaaaaaaaa"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveTransferWindow::BreakPath(c.folder, c.width), c.want);
}

}  // namespace save_transfer_test
