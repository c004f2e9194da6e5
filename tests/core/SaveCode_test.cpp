/*
 * Checks the text code that carries a save from one store to another. Encode turns a store's
 * entries into a code, Decode gives them back or names a refusal, and ImportInto decodes and then
 * replaces the store's contents, returning nothing on success and the refusal's message otherwise.
 * Some tests use real database files in temporary folders, to look at what reached the disk and at
 * the backup an import makes. The last ones cover the summary, the play-time text and the export
 * files.
 */
#include "core/SaveCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/store/PrefStore.h"
#include "support/TempDir.h"

namespace {

// Returns null after recording a failure. It uses EXPECT because gtest's fatal checks need a
// function that returns void.
std::unique_ptr<eng::PrefStore> OpenAt(const std::string& path) {
    eng::PrefStore::Options o;
    o.path = path;
    o.durable = false;
    // No backup is taken on opening, so the ones counted later come from the import alone.
    o.takeBackup = false;
    auto s = eng::PrefStore::Open(o);
    EXPECT_TRUE(s) << s.error();
    return s ? std::move(*s) : nullptr;
}

// A played save: every kind, the edges of each, keys and texts that are not plain ASCII.
void FillPlayed(eng::PrefStore& s) {
    s.SetString("Gold", "1234567.5");
    s.SetString("Diamond", "0");
    s.SetInt("Task_3_World0_Level", 12);
    s.SetInt("Task_4_World0_Level", 1);
    s.SetInt("Task_5_World0_Level", 0);
    s.SetInt("Task_3_World0_ExtraLevel", 4);
    // The lowest int is built by subtraction because 2147483648 does not fit an int before the
    // minus is applied.
    s.SetInt("CurLanguage", -2147483647 - 1);
    s.SetInt("Grade", 2147483647);
    s.SetFloat("Volume", -0.125f);
    s.SetFloat("Tiny", 1e-38f);
    s.SetString("Scene_Exercise_World0_UNLOCK_ITEMS", R"({"target":["a","b"]})");
    s.SetString("World0", "Хлоя 牛");
    s.SetString("Empty", "");
    // The explicit length of 4 keeps the zero byte and what follows; without it the text would end
    // after the a.
    s.SetString("Raw", std::string("a\0b\n", 4));
    s.SetInt(std::string(SaveCode::kPlayTimeKey), 11100);
    ASSERT_TRUE(s.Commit());
}

TEST(SaveCode, ExportThenImportOnAFreshFolderRestoresEveryKey) {
    TempDir from, to;
    auto a = OpenAt(from / "prefs.sqlite3");
    FillPlayed(*a);
    const std::string code = SaveCode::Encode(a->Entries());
    EXPECT_EQ(code.rfind("CWB1-", 0), 0u);

    auto b = OpenAt(to / "prefs.sqlite3");
    EXPECT_EQ(SaveCode::ImportInto(*b, code), std::nullopt);
    b.reset();
    // Read back from the file itself: what a restart would see.
    auto onDisk = eng::PrefStore::ReadFile(to / "prefs.sqlite3");
    ASSERT_TRUE(onDisk);
    const SaveCode::Entries want = a->Entries();
    // Equal sizes, together with every wanted key being found, rule out extra keys in the file.
    ASSERT_EQ(onDisk->size(), want.size());
    for (const auto& [key, value] : want) {
        auto it = onDisk->find(key);
        ASSERT_NE(it, onDisk->end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
}

TEST(SaveCode, ImportBacksUpTheCurrentSaveAndDropsKeysTheCodeLacks) {
    TempDir from, to;
    auto a = OpenAt(from / "prefs.sqlite3");
    a->SetString("Gold", "5");
    ASSERT_TRUE(a->Commit());
    auto b = OpenAt(to / "prefs.sqlite3");
    b->SetString("Gold", "999");
    b->SetInt("OnlyHere", 7);
    ASSERT_TRUE(b->Commit());

    ASSERT_EQ(SaveCode::ImportInto(*b, SaveCode::Encode(a->Entries())), std::nullopt);
    EXPECT_EQ(b->GetString("Gold"), "5");
    EXPECT_FALSE(b->HasKey("OnlyHere"));
    const auto backups = eng::PrefStore::BackupFiles(to / "prefs.sqlite3");
    ASSERT_EQ(backups.size(), 1u);
    auto kept = eng::PrefStore::ReadFile(backups.back());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->at("Gold"), eng::PrefStore::Value(std::string("999")));
    EXPECT_EQ(kept->at("OnlyHere"), eng::PrefStore::Value(std::int64_t(7)));
}

TEST(SaveCode, BrokenCodesAreRefusedWithTheirMessageAndTheStoreIsUntouched) {
    TempDir from, to;
    auto a = OpenAt(from / "prefs.sqlite3");
    FillPlayed(*a);
    const std::string good = SaveCode::Encode(a->Entries());
    std::string changed = good;
    // An A becomes B and anything else becomes A, so the code is sure to differ.
    changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';
    // One character in the version digit is a version, not damage.
    std::string lastChanged = good;
    lastChanged.back() = lastChanged.back() == 'A' ? 'B' : 'A';
    using R = SaveCode::Refusal;
    // The first five characters are CWB1-, so substr(5) keeps the body whole and lets the header
    // alone decide. Another prefix is foreign and a higher number is a newer version; CWB10- shows
    // that the number is read in full, not by its first digit. A lower number counts as damage.
    const struct {
        const char* name;
        std::string code;
        R refusal;
    } cases[] = {
        {"empty", "", R::Empty},
        {"blank", " \n\t ", R::Empty},
        {"truncated", good.substr(0, good.size() - 7), R::Truncated},
        {"truncated to one byte short", good.substr(0, good.size() - 2), R::Truncated},
        {"truncated into the header", good.substr(0, 9), R::Truncated},
        {"prefix only", "CWB1-", R::Truncated},
        {"one character changed", changed, R::Damaged},
        {"last character changed", lastChanged, R::Damaged},
        {"a character outside the code", good.substr(0, 20) + "*" + good.substr(21), R::Damaged},
        {"another game's code", "XYZ1-" + good.substr(5), R::Foreign},
        {"plain text", "hello, world", R::Foreign},
        {"a future version", "CWB2-" + good.substr(5), R::NewerVersion},
        {"a far future version", "CWB10-" + good.substr(5), R::NewerVersion},
        {"an older, unknown version", "CWB0-" + good.substr(5), R::Damaged},
    };
    auto b = OpenAt(to / "prefs.sqlite3");
    b->SetString("Gold", "42");
    b->SetInt("Task_1_World0_Level", 3);
    ASSERT_TRUE(b->Commit());
    // All cases share this store, so each is compared with the state before the first one.
    const SaveCode::Entries before = b->Entries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveCode::Decoded d = SaveCode::Decode(c.code);
        EXPECT_FALSE(d);
        EXPECT_EQ(d.refusal, c.refusal);
        EXPECT_EQ(SaveCode::ImportInto(*b, c.code), std::string(SaveCode::Message(c.refusal)));
        EXPECT_EQ(b->Entries(), before);
        // Nothing may be left waiting for a later commit either.
        EXPECT_EQ(b->pendingCount(), 0u);
    }
    // A refused code makes no backup, so an import has to decode before it backs up.
    EXPECT_TRUE(eng::PrefStore::BackupFiles(to / "prefs.sqlite3").empty());
}

TEST(SaveCode, EveryOneCharacterChangeIsRefused) {
    eng::PrefStore::Options o;
    o.inMemory = true;
    auto s = eng::PrefStore::Open(o);
    ASSERT_TRUE(s);
    (*s)->SetString("Gold", "77");
    (*s)->SetInt("Task_2_World1_Level", 5);
    const std::string good = SaveCode::Encode((*s)->Entries());
    // Starts after the header, whose changes can be refused as foreign or newer, and runs to the
    // last character of the body.
    for (size_t i = 5; i < good.size(); ++i)
        for (char c : {'A', 'B', 'z', '0', '-', '_'}) {
            // Writing the same character would leave a valid code.
            if (good[i] == c) continue;
            std::string bad = good;
            bad[i] = c;
            EXPECT_FALSE(SaveCode::Decode(bad)) << "position " << i << " as " << c;
        }
}

TEST(SaveCode, AStoreInMemoryTakesAnImportWithoutABackup) {
    eng::PrefStore::Options o;
    o.inMemory = true;
    auto s = eng::PrefStore::Open(o);
    ASSERT_TRUE(s);
    (*s)->SetString("Gold", "1");
    const SaveCode::Entries e{{"Gold", std::string("2")}, {"LEVEL", std::int64_t(4)}};
    // With no file there is nothing to back up, and the import still has to succeed.
    EXPECT_EQ(SaveCode::ImportInto(**s, SaveCode::Encode(e)), std::nullopt);
    EXPECT_EQ((*s)->Entries(), e);
}

TEST(SaveCode, SpacesAndLineBreaksInAPastedCodeAreIgnored) {
    SaveCode::Entries e{{"Gold", std::string("10")}, {"LEVEL", std::int64_t(3)}};
    std::string code = SaveCode::Encode(e);
    code.insert(12, "\r\n  ");
    code += "\n";
    const SaveCode::Decoded d = SaveCode::Decode(code);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d.entries, e);
}

TEST(SaveCode, SummaryCountsOwnedTasksAndReadsGoldAndPlayTime) {
    const SaveCode::Entries e{
        {"Gold", std::string("2500000")},
        {"Task_1_World0_Level", std::int64_t(3)},
        {"Task_2_World0_Level", std::int64_t(0)},
        {"Task_7_World1_Level", std::int64_t(1)},
        {"Task_1_World0_ExtraLevel", std::int64_t(2)},
        {"Task_Level", std::int64_t(9)},
        {std::string(SaveCode::kPlayTimeKey), std::int64_t(3 * 3600 + 5 * 60 + 9)},
    };
    // Two tasks count, those at levels 3 and 1. Level 0 is not owned, an ExtraLevel key is not a
    // level, and Task_Level names no task.
    const SaveCode::Summary s = SaveCode::Summarize(e);
    EXPECT_DOUBLE_EQ(s.gold, 2500000.0);
    EXPECT_EQ(s.tasksOwned, 2);
    // The play time is 11109 seconds, or 3 h 5 m 9 s; the seconds are dropped once there are
    // hours.
    EXPECT_EQ(SaveCode::PlayTimeText(s.playSeconds), "3h 5m");
    // A missing play-time key gives no value instead of 0, which PlayTimeText keeps apart as "-"
    // against "0s".
    EXPECT_EQ(SaveCode::Summarize({}).playSeconds, std::nullopt);
}

TEST(SaveCode, PlayTimeText) {
    // Fractions are cut, not rounded, and at most two units appear. Hours are not turned into
    // days, so 360000 s is 100h 0m.
    const struct {
        std::optional<double> seconds;
        const char* text;
    } cases[] = {{std::nullopt, "-"}, {0.0, "0s"},       {59.9, "59s"},
                 {61.0, "1m 1s"},     {3600.0, "1h 0m"}, {360000.0, "100h 0m"}};
    for (const auto& c : cases) EXPECT_EQ(SaveCode::PlayTimeText(c.seconds), c.text);
}

TEST(SaveCode, ExportFilesAreNamedByDateAndTheNewestIsFound) {
    EXPECT_EQ(SaveCode::ExportFileName(1'800'000'000), "cowbell-save-2027-01-15.txt");
    TempDir dir;
    EXPECT_EQ(SaveCode::NewestExport(dir.path()), std::nullopt);
    // The last two names sort after the right answer, so they have to be passed over for their
    // ending or their prefix.
    for (const char* name : {"cowbell-save-2026-12-30.txt", "cowbell-save-2027-01-02.txt",
                             "cowbell-save-2027-01-02.txt.tmp", "other-2099-01-01.txt"})
        ASSERT_TRUE(SaveCode::WriteFile(dir / name, "CWB1-x"));
    EXPECT_EQ(SaveCode::NewestExport(dir.path()), dir / "cowbell-save-2027-01-02.txt");
    // WriteFile ends the text with a line break, which Decode ignores, so a file's content can be
    // imported as it is read.
    EXPECT_EQ(SaveCode::ReadFile(dir / "cowbell-save-2027-01-02.txt"), "CWB1-x\n");
}

}  // namespace
