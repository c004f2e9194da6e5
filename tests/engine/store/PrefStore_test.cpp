/*
 * Runs the preference store on real SQLite files in temporary folders: a test writes, closes or
 * kills the store, may damage the files, then opens it again. Results are read back through the
 * reopened store, through ReadFile, from the captured log and from the names in the folder. The
 * table of damaged saves shares one path: MakeHistory builds a file with one backup, a case spoils
 * it, and RunCase opens it and checks the outcome. Scopes and temporaries matter throughout,
 * because a store commits its pending writes when it is destroyed. Where a test needs a kill, a
 * resource limit or another user, it forks and learns the result from the child's output or exit
 * status.
 */
#include "engine/store/PrefStore.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/store/FolderLock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A refused open is recorded with EXPECT and the store's reason, because ASSERT can return only
// from a void function. The caller then gets null.
std::unique_ptr<eng::PrefStore> OpenAt(const std::string& path) {
    eng::PrefStore::Options o;
    o.path = path;
    auto s = eng::PrefStore::Open(o);
    EXPECT_TRUE(s) << s.error();
    return s ? std::move(*s) : nullptr;
}

TEST(PrefStoreTest, WritesAreVisibleAtOnceAndDurableAfterCommit) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    {
        // The inner scope ends this store's life before the second OpenAt, so what the second one
        // reads must have come from the disk.
        auto s = OpenAt(path);
        s->SetInt("Level", 3);
        s->SetFloat("f", 1.5f);
        s->SetString("Gold", "145");
        EXPECT_EQ(s->GetInt("Level", 0), 3);
        EXPECT_EQ(s->pendingCount(), 3u);
        // Not on disk until the commit.
        auto before = eng::PrefStore::ReadFile(path);
        // ReadFile succeeds while the store is still open and sees committed rows only, so it can
        // tell the store's own view, where Level is already 3, from the file's.
        ASSERT_TRUE(before);
        EXPECT_FALSE(before->count("Level"));
        ASSERT_TRUE(s->Commit());
        auto after = eng::PrefStore::ReadFile(path);
        ASSERT_TRUE(after);
        // std::get throws when the variant holds another type, so this checks the kind as well as
        // the number: an int comes back from the file as 64 bits.
        EXPECT_EQ(std::get<std::int64_t>(after->at("Level")), 3);
        s->SetInt("Level", 4);  // committed by the destructor
    }
    auto s = OpenAt(path);
    EXPECT_EQ(s->GetInt("Level", 0), 4);
    EXPECT_FLOAT_EQ(s->GetFloat("f", 0), 1.5f);
    EXPECT_EQ(s->GetString("Gold", ""), "145");
    // A key of another kind reads as the default, as a missing key does.
    EXPECT_EQ(s->GetInt("Gold", 7), 7);
    EXPECT_EQ(s->GetString("missing", "d"), "d");
    // Deleting follows the rule for writes: HasKey answers false at once, and the file is checked
    // to be empty after the Commit.
    s->DeleteAll();
    EXPECT_FALSE(s->HasKey("Level"));
    ASSERT_TRUE(s->Commit());
    EXPECT_TRUE(eng::PrefStore::ReadFile(path)->empty());
}

// Pending writes reuse the entries of earlier commits: what each commit
// writes is still this frame's kind and value, and deletes stay deletes.
TEST(PrefStoreTest, WritesAfterACommitCarryNothingOfTheEarlierOnes) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    auto s = OpenAt(path);
    s->SetString("Gold", "1000000000000000000000000000000");
    s->SetInt("Level", 3);
    s->SetString("Name", "a long name that is no short string");
    ASSERT_TRUE(s->Commit());
    // The second round changes what each key held: Gold goes from a long string to an int and then
    // a deletion, Level from an int to a string, Name from a long string to a short one. A
    // leftover in a reused entry would show as a wrong kind, extra text or a key that is still
    // there.
    s->SetInt("Gold", 5);
    s->SetString("Level", "7");
    s->SetString("Name", "b");
    s->SetFloat("New", 2.5f);
    s->DeleteKey("Gold");
    s->SetString("Level", "8");
    // Six calls touch four keys (Gold, Level, Name, New), so four entries are pending: a later
    // write or delete of the same key replaces the earlier one.
    EXPECT_EQ(s->pendingCount(), 4u);
    ASSERT_TRUE(s->Commit());
    auto file = eng::PrefStore::ReadFile(path);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->count("Gold"));
    EXPECT_EQ(std::get<std::string>(file->at("Level")), "8");
    EXPECT_EQ(std::get<std::string>(file->at("Name")), "b");
    EXPECT_DOUBLE_EQ(std::get<double>(file->at("New")), 2.5);
    // Gold's last pending entry was a deletion. Setting it again must clear that mark, or the
    // commit would remove the key instead of writing it.
    s->SetString("Gold", "12");
    ASSERT_TRUE(s->Commit());
    EXPECT_EQ(std::get<std::string>(eng::PrefStore::ReadFile(path)->at("Gold")), "12");
    EXPECT_EQ(s->GetString("Gold", ""), "12");
    EXPECT_EQ(s->GetString("Level", ""), "8");
}

// Each kind of damage leaves something different standing: garbage has neither the header nor the
// length, truncated keeps a good header but loses the second half, zeros keeps the length and
// nothing else. Another word leaves the file as it is.
void Spoil(const std::string& path, const std::string& how) {
    if (how == "garbage") {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "this is not a database at all";
    } else if (how == "truncated") {
        fs::resize_file(path, fs::file_size(path) / 2);
    } else if (how == "zeros") {
        // The size has to be taken first, since opening the stream with trunc empties the file.
        auto n = fs::file_size(path);
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << std::string(n, '\0');
    }
}

TEST(PrefStoreTest, CorruptFileIsMovedAsideAndNewestBackupRestored) {
    for (const std::string how : {"garbage", "truncated", "zeros"}) {
        SCOPED_TRACE(how);
        TempDir dir;
        const std::string path = dir / "prefs.sqlite3";
        // Enough rows that a half-length file is missing pages.
        {
            auto s = OpenAt(path);
            for (int i = 0; i < 400; ++i)
                s->SetString("k" + std::to_string(i), std::string(64, 'x'));
            s->SetInt("Gold", 1);
        }
        { OpenAt(path)->SetInt("Gold", 2); }  // this start backs up Gold = 1
        { auto s = OpenAt(path); }            // and this one Gold = 2
        Spoil(path, how);

        eng::ScopedLogCapture log;
        auto s = OpenAt(path);
        ASSERT_TRUE(s);
        // Two backups exist by now, one with Gold 1 and one with Gold 2. Reading 1 here would mean
        // that the older one was chosen.
        EXPECT_EQ(s->GetInt("Gold", 0), 2);
        int errors = 0;
        for (auto& e : log->entries) errors += e.level == eng::LogLevel::Error;
        EXPECT_GE(errors, 2);  // the corruption and the restore
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir.path()))
            aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
        EXPECT_GE(aside, 1);
    }
}

TEST(PrefStoreTest, CorruptFileWithoutBackupStartsFreshAndSaysSo) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    std::ofstream(path) << "garbage";
    eng::ScopedLogCapture log;
    auto s = OpenAt(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size(), 0u);
    EXPECT_TRUE(log->Contains(eng::LogLevel::Error, "Store has no healthy backup; starting fresh"));
    // The fresh store must also be usable: the damaged file may not stand in the way of a new
    // commit.
    s->SetInt("a", 1);
    EXPECT_TRUE(s->Commit());
}

TEST(PrefStoreTest, UnwritableFolderIsRefusedWithAReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    TempDir dir;
    // Read and execute without write let the folder be listed and entered but nothing be created
    // in it, so the folder sub, which does not exist yet, cannot be made.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    eng::PrefStore::Options o;
    o.path = dir / "sub/prefs.sqlite3";
    auto s = eng::PrefStore::Open(o);
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.error().empty());
    fs::permissions(dir.path(), fs::perms::owner_all);
}

TEST(PrefStoreTest, AFileInTheWayOfTheFolderIsRefusedWithAReason) {
    TempDir dir;
    std::ofstream(dir / "data") << "not a folder";
    eng::PrefStore::Options o;
    o.path = dir / "data/prefs.sqlite3";
    auto s = eng::PrefStore::Open(o);
    ASSERT_FALSE(s);
    // The words looked for belong to SQLite's own message for a file it cannot open, so the reason
    // from the library must reach the caller.
    EXPECT_NE(s.error().find("unable to open"), std::string::npos) << s.error();
}

// Kills store-stress at random moments, in its start-up, its writes and its
// backups; everything it acknowledged must be there, and every backup must
// be whole. COWBELL_KILL_ROUNDS sets the rounds (scripts/reliability.sh
// runs 10 000).
TEST(PrefStoreTest, AcknowledgedWritesSurviveSigkill) {
    const char* env = std::getenv("COWBELL_KILL_ROUNDS");
    // atoi gives 0 for text that is no number, so an unset, zero, negative or unreadable setting
    // falls back to 100 rounds.
    const int rounds = env && std::atoi(env) > 0 ? std::atoi(env) : 100;
    TempDir dir;
    const std::string tool = BinDir() + "/store-stress";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    // The fixed seed repeats the same row of delays in each run. Where a kill lands in the child's
    // work still depends on the machine.
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    // The highest acknowledged number, with -1 for none yet. It lives outside the loop because the
    // rounds share one data folder: a later round must still find the keys acknowledged in earlier
    // ones.
    long acked = -1;
    for (int round = 0; round < rounds; ++round) {
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execl(tool.c_str(), tool.c_str(), "--data-dir", dir.path().c_str(), "--count",
                  "1000000", "--backup-every", "40", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves the child without running the test's
            // destructors or flushing output buffers copied from the parent.
            _exit(127);
        }
        // The parent has to give up its copy of the writing end. While it is open, read would wait
        // for more instead of returning 0 once the child is dead.
        close(out[1]);
        std::string text;
        char buf[4096];
        ssize_t n;
        // Even rounds die while the store opens (repair, backup); odd ones
        // after the first acknowledged write, in the middle of the stream.
        if (round % 2 == 1)
            while (text.find('\n') == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0)
                text.append(buf, n);
        usleep(delayUs(rng));
        // SIGKILL cannot be caught, so no destructor or exit handler gets to commit anything.
        // Lines already written to the pipe remain readable afterwards.
        kill(pid, SIGKILL);
        // Read everything else the child printed before it died.
        while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, n);
        close(out[0]);
        int status = 0;
        // Returns once the child is gone, and its file locks with it, so the reads below do not
        // compete with it. It also keeps zombies from piling up over the rounds.
        waitpid(pid, &status, 0);
        for (size_t pos = 0; (pos = text.find("ack ", pos)) != std::string::npos; pos += 4) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) break;  // a half-written line was not an ack
            // For "ack 17" and a line feed at pos 0, end is 6, so the number starts at 4 and has 6
            // - 0 - 4 = 2 characters. max keeps the highest one seen.
            acked = std::max(acked, std::stol(text.substr(pos + 4, end - pos - 4)));
        }
        std::string error;
        auto rows = eng::PrefStore::ReadFile(dir / "prefs.sqlite3", &error);
        // A kill may come before the database was created, so having no file is accepted. A file
        // that exists but cannot be read is not.
        ASSERT_TRUE(rows || !fs::exists(dir / "prefs.sqlite3"))
            << "round " << round << ": " << error;
        // Key k followed by i must hold the number i, for each i up to the last acknowledged one.
        // Keys beyond that are not looked at, since a commit can land just before the kill stops
        // its line from being printed.
        for (long i = 0; rows && i <= acked; ++i) {
            auto it = rows->find("k" + std::to_string(i));
            ASSERT_NE(it, rows->end()) << "round " << round << " lost acknowledged key k" << i;
            ASSERT_EQ(std::get<std::int64_t>(it->second), i);
        }
        for (const std::string& b : eng::PrefStore::BackupFiles(dir / "prefs.sqlite3")) {
            auto kept = eng::PrefStore::ReadFile(b, &error);
            ASSERT_TRUE(kept && !kept->empty())
                << "round " << round << ": backup " << b << ": " << error;
        }
    }
    // Without a single acknowledgement the checks on keys would have had nothing to compare and
    // passed, so the test insists that some arrived.
    EXPECT_GT(acked, 0);
}

// The damaged saves a player's machine produces, each with what opening
// it must do and the line that says so.
namespace save_cases {

// Uses a plain SQLite connection beside the store. sqlite3_open creates a file that is not there,
// which the ForeignDatabase case relies on, and it can hand back a handle even when it fails, so
// the close runs on both paths.
bool Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// An empty part is found in every message, so passing one asks whether anything at all was logged
// at this level.
bool Logged(const eng::CaptureSink& log, eng::LogLevel level, const std::string& part) {
    for (auto& e : log.entries)
        if (e.level == level && e.message.find(part) != std::string::npos) return true;
    return false;
}

std::string Dump(const eng::CaptureSink& log) {
    std::string out = "log:\n";
    for (auto& e : log.entries) out += "  " + e.message + "\n";
    return out;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file in the folder with its bytes: "nothing was touched".
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    // Keyed by path relative to the folder and filled recursively, backups included, so comparing
    // two snapshots catches files that were added, removed, renamed or changed.
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = ReadAll(e.path());
    return out;
}

// Gold is kept as a string. A missing key, or one of another kind, reads as "(none)" and cannot be
// mistaken for an amount.
std::string GoldIn(const eng::PrefStore& s) {
    return s.GetString("Gold", "(none)");
}

// A few keys and a history: the newest backup holds Gold 500, the file 700.
void MakeHistory(const std::string& path) {
    {
        auto s = OpenAt(path);
        for (int i = 0; i < 8; ++i) s->SetInt("Task_" + std::to_string(i), i);
        s->SetString("Gold", "500");
    }
    // The store is a temporary, so it is destroyed at the end of this statement and 700 is
    // committed before the function returns.
    OpenAt(path)->SetString("Gold", "700");  // this start backs up 500
}

// Leaves one more commit (Gold 900) in the log beside the file, as a kill does.
void CommitAndDie(const std::string& path) {
    // Closing the last connection to a database in WAL mode folds the log into the file and
    // removes it. The work is done in a child that leaves by _exit without closing, so the log
    // stays behind.
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // With automatic checkpoints off, the commit stays in the log and the main file still says
        // 700. The UPDATE leaves the row's kind alone, so Gold remains a string.
        int rc = sqlite3_exec(db,
                              "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value='900' "
                              "WHERE key='Gold'",
                              nullptr, nullptr, nullptr);
        _exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

// XOR with a value other than zero is sure to change the byte, and opening for both reading and
// writing keeps the rest of the file and its length.
void Flip(const std::string& path, std::streamoff at) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekg(at);
    char c = 0;
    f.get(c);
    // get has moved the position one byte on, and a file stream needs a seek between a read and a
    // write, so the position is set again.
    f.seekp(at);
    f.put(char(c ^ 0x5a));
}

// Gives the first column of the first row, or -1 when opening, preparing or stepping fails. SQLite
// accepts a null statement or connection in the two clean-up calls, so they need no checks.
int Number(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// One key changed inside the primary-key index; the table is untouched.
void DamageIndex(const std::string& path) {
    const int page =
        Number(path, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
    const int size = Number(path, "PRAGMA page_size");
    ASSERT_GT(page, 0);
    const std::string bytes = ReadAll(path);
    // SQLite numbers pages from 1, so page 3 of 4096 bytes starts at 2 * 4096 = 8192.
    const size_t from = size_t(page - 1) * size_t(size);
    const size_t at = bytes.find("Task_3", from);
    // The search runs to the end of the file, so a hit must also lie within the index page; a hit
    // further on would be outside the index. Finding nothing gives npos, which fails here too.
    ASSERT_LT(at, from + size_t(size));
    // Five bytes into "Task_3" is the digit. 0x33 XOR 0x5a is 0x69, so the index now says "Task_i"
    // while the table still says "Task_3".
    Flip(path, std::streamoff(at + 5));
}

enum class Outcome {
    Restored,  // moved aside, the newest healthy backup (Gold 500) restored
    Opened,    // opened as it is, nothing moved
    Refused,   // Open fails with the reason; not a byte changed
};

// One row of the DamagedSave table. spoil runs after MakeHistory has closed its stores and before
// the store under test opens. For Opened, an empty line demands a log without errors; gold and
// commits are not looked at for the other outcomes.
struct Case {
    const char* name;
    // Spoils the file; may return a connection to hold open while the store opens.
    std::function<sqlite3*(const std::string& path)> spoil;
    Outcome outcome;
    std::string line;      // in the log (or the refusal)
    std::string gold;      // for Opened
    bool commits;          // for Opened: whether a commit goes through
    bool rootSees = true;  // false: root ignores the permissions it needs
};

// BEGIN alone takes no lock; the SELECT does, and the open transaction holds it until RunCase
// closes the connection. In WAL mode such a reader does not stop a writer, but with a rollback
// journal it keeps others from the exclusive lock.
sqlite3* HoldReader(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr);
    return db;
}

// Broken or emptied content goes back to the backup, damage in the log costs only the commits in
// the log, and a file that is locked or barred by its permissions is never moved aside.
const Case kCases[] = {
    {"ZeroBytes",
     [](auto& p) {
         fs::resize_file(p, 0);
         return nullptr;
     },
     Outcome::Restored, "is damaged (0 bytes)", "", true},
    {"OneByte",
     [](auto& p) {
         // S is also the first byte of a real SQLite header, so the content is right as far as it
         // goes and merely too short.
         std::ofstream(p, std::ios::binary | std::ios::trunc) << "S";
         return nullptr;
     },
     Outcome::Restored, "is damaged (", "", true},
    {"DroppedTable",
     [](auto& p) {
         EXPECT_TRUE(Sql(p, "DROP TABLE prefs"));
         return nullptr;
     },
     Outcome::Restored, "is damaged (no tables)", "", true},
    {"EmptiedTable",
     [](auto& p) {
         // What remains is a valid database with its table in place; the lack of keys is all that
         // sets it apart.
         EXPECT_TRUE(Sql(p, "DELETE FROM prefs"));
         return nullptr;
     },
     Outcome::Restored, "is damaged (no keys)", "", true},
    {"ForeignDatabase",
     [](auto& p) {
         fs::remove(p);
         EXPECT_TRUE(Sql(p, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('hi')"));
         return nullptr;
     },
     Outcome::Restored, "another program's database", "", true},
    {"DamagedIndex",
     [](auto& p) {
         // The table could still give Gold 700, yet 500 is expected: a damaged index is enough to
         // condemn the whole file.
         DamageIndex(p);
         return nullptr;
     },
     Outcome::Restored, "is damaged (", "", true},
    {"LogLeftByAKill",
     [](auto& p) {
         CommitAndDie(p);
         return nullptr;
     },
     Outcome::Opened, "", "900", true},
    {"DamagedLog",
     [](auto& p) {
         CommitAndDie(p);
         // The log starts with a 32-byte header and each frame with 24 bytes of its own, so this
         // is byte 100 of the first page image. The frame's checksum no longer fits, SQLite
         // ignores the log from there on, and Gold falls back from 900 to 700.
         Flip(p + "-wal", 32 + 24 + 100);  // inside the first frame's page
         return nullptr;
     },
     Outcome::Opened, "-wal is damaged (frame 1 of", "700", true},
    {"ReadOnly",
     [](auto& p) {
         fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
         return nullptr;
     },
     Outcome::Opened, "is read-only; progress cannot be saved", "700", false, false},
    {"Unreadable",
     [](auto& p) {
         fs::permissions(p, fs::perms::none);
         return nullptr;
     },
     Outcome::Refused, "cannot be opened (Permission denied); nothing was changed", "", false,
     false},
    {"LockedByAReader", [](auto& p) { return HoldReader(p); }, Outcome::Opened, "", "700", true},
    {"LockedByAReaderWithoutTheLog",
     [](auto& p) {
         // The journal mode is stored in the file, so it holds for later connections too. This
         // takes away the log that let the previous case's reader and a writer work side by side.
         EXPECT_TRUE(Sql(p, "PRAGMA journal_mode=DELETE"));
         return HoldReader(p);
     },
     Outcome::Refused, "is busy (database is locked): another program is using it", "", false},
};

// GoogleTest finds this function through the namespace of Case and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class DamagedSave : public ::testing::TestWithParam<Case> {};

void RunCase(const Case& c) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    MakeHistory(path);
    // With exactly one backup, holding Gold 500, a restored store can have got its contents from
    // nowhere else.
    ASSERT_EQ(eng::PrefStore::BackupFiles(path).size(), 1u);
    sqlite3* held = c.spoil(path);
    // Taken after the spoiling, so a refusal is measured against what Open actually found.
    const auto before = Snapshot(dir.path());

    eng::ScopedLogCapture log;
    eng::PrefStore::Options o;
    o.path = path;
    // Keeps the locked cases short: the store gives up on a lock after about a tenth of a second.
    o.busyTimeoutMs = 100;
    auto opened = eng::PrefStore::Open(o);
    switch (c.outcome) {
        case Outcome::Restored: {
            ASSERT_TRUE(opened) << opened.error();
            EXPECT_EQ(GoldIn(**opened), "500");
            EXPECT_TRUE(Logged(*log, eng::LogLevel::Error, c.line)) << Dump(*log);
            EXPECT_TRUE(Logged(*log, eng::LogLevel::Error, "restored from backup")) << Dump(*log);
            EXPECT_TRUE(fs::exists(path + ".corrupt-0000000001"));
            break;
        }
        case Outcome::Opened: {
            ASSERT_TRUE(opened) << opened.error();
            EXPECT_EQ(GoldIn(**opened), c.gold);
            if (c.line.empty())
                EXPECT_FALSE(Logged(*log, eng::LogLevel::Error, "")) << Dump(*log);
            else
                EXPECT_TRUE(Logged(*log, eng::LogLevel::Error, c.line)) << Dump(*log);
            EXPECT_FALSE(Logged(*log, eng::LogLevel::Error, "restored")) << Dump(*log);
            (*opened)->SetString("Gold", "1000");
            // The reader of LockedByAReader is still in its transaction here, so that case also
            // proves that a commit passes beside it. For the read-only file both expectations turn
            // round: Commit returns false and commitsFailing is true.
            EXPECT_EQ((*opened)->Commit(), c.commits);
            EXPECT_EQ((*opened)->commitsFailing(), !c.commits);
            break;
        }
        case Outcome::Refused: {
            ASSERT_FALSE(opened);
            EXPECT_NE(opened.error().find(c.line), std::string::npos) << opened.error();
            EXPECT_EQ(Snapshot(dir.path()), before);
            break;
        }
    }
    // The reader is let go only after the checks, since closing it earlier would release the lock
    // the case is about.
    if (held) sqlite3_close(held);
    // Assigning a failed result destroys the store now, before the permissions change, not at the
    // end of the function.
    opened = eng::Result<std::unique_ptr<eng::PrefStore>>::Fail("closed");
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, ec);
}

TEST_P(DamagedSave, EndsInItsOutcomeWithItsLine) {
    const Case& c = GetParam();
    if (c.rootSees || geteuid() != 0) return RunCase(c);
    // Root reads and writes through file permissions: the case runs in a
    // child that has become an ordinary user (nobody).
    pid_t pid = fork();
    if (pid == 0) {
        // Groups go before the user, because a process that has given up root may no longer change
        // them. Status 77 tells the parent that the switch was impossible, which skips the case.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
        // RunCase makes its own TempDir, so the folder and its files belong to the new user and
        // their permissions bind it.
        RunCase(c);
        // Failures recorded here stay in the child's memory, so the exit status has to carry them
        // to the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "running as root without a user nobody (65534) to become; "
                        "FailingCommitsAreToldOnceAndRecover covers a refused commit";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the case failed as user nobody (see above)";
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSave, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A first start, and a first start killed before anything was stored, are
// the only starts that begin a new game.
TEST(PrefStoreTest, OnlyAFolderWithoutBackupsStartsFresh) {
    for (const bool blank : {false, true}) {
        TempDir dir;
        const std::string path = dir / "prefs.sqlite3";
        // The stream is dropped at once and leaves a file of zero bytes. The same file counts as
        // damaged in the ZeroBytes case, where a backup exists.
        if (blank) std::ofstream(path, std::ios::binary);
        eng::ScopedLogCapture log;
        auto s = OpenAt(path);
        EXPECT_EQ(s->size(), 0u);
        EXPECT_FALSE(Logged(*log, eng::LogLevel::Error, "")) << Dump(*log);
        EXPECT_TRUE(eng::PrefStore::BackupFiles(path).empty());  // nothing worth keeping
    }
    // With a backup, a missing file is a lost one.
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    MakeHistory(path);
    fs::remove(path);
    eng::ScopedLogCapture log;
    EXPECT_EQ(GoldIn(*OpenAt(path)), "500");
    EXPECT_TRUE(Logged(*log, eng::LogLevel::Error, "is missing")) << Dump(*log);
}

// Zero-byte, table-less and emptied backups are never restored.
TEST(PrefStoreTest, OnlyAHealthyBackupIsRestored) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    MakeHistory(path);
    const fs::path backups = dir / "backups";
    // Numbers 7 to 9 rank these three as newer than the good backup. One is empty, one has no
    // prefs table and one has the table without a row, so the search must pass over each of them.
    std::ofstream(backups / "prefs-n0000000007.sqlite3", std::ios::binary);
    ASSERT_TRUE(Sql((backups / "prefs-n0000000008.sqlite3").string(), "CREATE TABLE x(y)"));
    ASSERT_TRUE(Sql((backups / "prefs-n0000000009.sqlite3").string(),
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value)"));
    fs::resize_file(path, 0);
    eng::ScopedLogCapture log;
    EXPECT_EQ(GoldIn(*OpenAt(path)), "500");
    EXPECT_TRUE(Logged(*log, eng::LogLevel::Warning, "prefs-n0000000007.sqlite3 is not healthy"));
}

// The order is the sequence, whatever the clock said: a backup named by a
// wall clock set ten years ahead does not win.
TEST(PrefStoreTest, BackupsGoBySequenceAndRotateWithTheirSidecars) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    eng::PrefStore::Options o;
    o.path = path;
    o.keepBackups = 3;
    {
        auto s = *eng::PrefStore::Open(o);
        for (int gold = 1; gold <= 5; ++gold) {
            s->SetString("Gold", std::to_string(gold));
            if (gold == 3) {
                // Backups 1 and 2 exist at this point and the list runs from oldest to newest, so
                // the sidecars go beside number 1. The fourth backup pushes it out, and they must
                // leave with it.
                auto oldest = eng::PrefStore::BackupFiles(path).front();
                std::ofstream(oldest + "-wal") << "x";
                std::ofstream(oldest + "-shm") << "x";
            }
            // No Commit comes before this, yet the last backup is expected to hold Gold 5 below,
            // so a backup takes pending writes along.
            ASSERT_TRUE(s->Backup());
        }
    }
    auto files = eng::PrefStore::BackupFiles(path);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(fs::path(files.back()).filename(), "prefs-n0000000005.sqlite3");
    size_t sidecars = 0;
    for (auto& e : fs::directory_iterator(dir / "backups"))
        sidecars += e.path().extension() != ".sqlite3";
    EXPECT_EQ(sidecars, 0u);
    // A clock-named backup from the future, holding other gold.
    fs::copy_file(files.front(), dir / "backups/prefs-2036122300000000.sqlite3");
    // The copy was made from number 3, the oldest one kept, so reading Gold 3 would mean that the
    // clock in its name had won over the sequence.
    fs::resize_file(path, 0);
    EXPECT_EQ(GoldIn(*OpenAt(path)), "5");
}

TEST(PrefStoreTest, TickBacksUpAndCheckpointsWhenDue) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    eng::PrefStore::Options o;
    o.path = path;
    o.backupEvery = 300;
    o.checkpointEvery = 30;
    auto s = *eng::PrefStore::Open(o);
    s->SetString("Gold", "1");
    s->Tick(0);
    EXPECT_TRUE(eng::PrefStore::BackupFiles(path).empty());  // empty at open
    for (int t = 1; t < 300; ++t) {
        s->SetString("Gold", std::to_string(t));
        s->Tick(t);
    }
    EXPECT_TRUE(eng::PrefStore::BackupFiles(path).empty());
    // Checkpoints moved the log into the file (a reader without the log sees it).
    fs::copy_file(path, dir / "copy.sqlite3");
    // The copy has no log beside it, so it shows just what checkpoints have moved. At one every
    // 30, the last one due by 299 is at 270, and Gold was equal to the tick.
    EXPECT_GE(std::stoi(GoldIn(*OpenAt(dir / "copy.sqlite3"))), 270);
    s->Tick(300);
    auto files = eng::PrefStore::BackupFiles(path);
    ASSERT_EQ(files.size(), 1u);
    // Nothing is written between tick 299 and tick 300, so the backup holds 299.
    EXPECT_EQ(std::get<std::string>(eng::PrefStore::ReadFile(files[0])->at("Gold")), "299");
}

TEST(PrefStoreTest, DamagedFilesMovedAsideAreKeptToTheNewestFew) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    MakeHistory(path);
    // Each round restores a healthy file and then ruins it again, which makes five files moved
    // aside. Three are kept, and the numbers go on rising although the oldest are deleted.
    for (int i = 0; i < 5; ++i) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "garbage";
        OpenAt(path);
    }
    std::set<std::string> aside;
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            aside.insert(e.path().filename().string());
    EXPECT_EQ(aside, (std::set<std::string>{"prefs.sqlite3.corrupt-0000000003",
                                            "prefs.sqlite3.corrupt-0000000004",
                                            "prefs.sqlite3.corrupt-0000000005"}));
}

// A full disk (a file size limit, which binds root too): one error line with
// the reason, one line when saving works again, the values kept meanwhile.
TEST(PrefStoreTest, FailingCommitsAreToldOnceAndRecover) {
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    MakeHistory(path);
    pid_t pid = fork();
    if (pid == 0) {
        // By default this signal ends a process that writes past its file size limit. Ignored, it
        // lets the write fail with an error that the store can report.
        signal(SIGXFSZ, SIG_IGN);
        eng::ScopedLogCapture log;
        auto s = OpenAt(path);
        // The limit applies to any file the child writes, the log included. Only the soft limit is
        // lowered; leaving the hard one open lets the child raise it again without privileges.
        rlimit full{static_cast<rlim_t>(fs::file_size(path)), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &full);
        int failed = 0;
        for (int i = 0; i < 20; ++i) {
            s->SetString("Big" + std::to_string(i), std::string(20000, 'x'));
            failed += !s->Commit();
        }
        int lines = 0;
        for (auto& e : log->entries)
            lines += e.message.rfind("Store commit failed: disk I/O error", 0) == 0;
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        // The failed values are still pending, so this one commit has to write all twenty; Big19
        // is looked up in the file afterwards.
        bool back = s->Commit() && !s->commitsFailing() &&
                    log->Contains(eng::LogLevel::Info, "Store commits again; progress is saved");
        s.reset();
        auto rows = eng::PrefStore::ReadFile(path);
        _exit(failed == 20 && lines == 1 && back && rows && rows->count("Big19") ? 0
              : failed != 20                                                     ? 1
              : lines != 1                                                       ? 2
                                                                                 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: a commit went through, 2: not one line, 3: no recovery";
}

TEST(FolderLockTest, ASecondHolderIsToldAndNothingIsWritten) {
    TempDir dir;
    // Both holders live in one process, so the lock has to work between two objects and not merely
    // between two processes.
    eng::FolderLock first, second;
    std::string why;
    ASSERT_EQ(eng::FolderLock::Acquire(dir.path(), first, &why), eng::FolderLock::Outcome::Locked)
        << why;
    // Taken once the first lock is held, so any file that locking creates is already counted and
    // only the second attempt is judged.
    const auto before = Snapshot(dir.path());
    EXPECT_EQ(eng::FolderLock::Acquire(dir.path(), second, &why),
              eng::FolderLock::Outcome::HeldElsewhere);
    EXPECT_EQ(why, "another instance is already running with the data folder " + dir.path());
    EXPECT_FALSE(second.held());
    EXPECT_EQ(Snapshot(dir.path()), before);
    first = eng::FolderLock();  // let go, as a process that ends does
    EXPECT_EQ(eng::FolderLock::Acquire(dir.path(), second, &why), eng::FolderLock::Outcome::Locked);
}

}  // namespace save_cases

}  // namespace
