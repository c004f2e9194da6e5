#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "engine/log/Log.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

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
        auto s = OpenAt(path);
        s->SetInt("Level", 3);
        s->SetFloat("f", 1.5f);
        s->SetString("Gold", "145");
        EXPECT_EQ(s->GetInt("Level", 0), 3);
        EXPECT_EQ(s->pendingCount(), 3u);
        // Not on disk until the commit.
        auto before = eng::PrefStore::ReadFile(path);
        ASSERT_TRUE(before);
        EXPECT_FALSE(before->count("Level"));
        ASSERT_TRUE(s->Commit());
        auto after = eng::PrefStore::ReadFile(path);
        ASSERT_TRUE(after);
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
    s->DeleteAll();
    EXPECT_FALSE(s->HasKey("Level"));
    ASSERT_TRUE(s->Commit());
    EXPECT_TRUE(eng::PrefStore::ReadFile(path)->empty());
}

void Spoil(const std::string& path, const std::string& how) {
    if (how == "garbage") {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "this is not a database at all";
    } else if (how == "truncated") {
        fs::resize_file(path, fs::file_size(path) / 2);
    } else if (how == "zeros") {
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
    s->SetInt("a", 1);
    EXPECT_TRUE(s->Commit());
}

TEST(PrefStoreTest, UnwritableFolderIsRefusedWithAReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    TempDir dir;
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
    EXPECT_NE(s.error().find("unable to open"), std::string::npos) << s.error();
}

// Kills store-stress at random moments; everything it acknowledged must be there.
TEST(PrefStoreTest, AcknowledgedWritesSurviveSigkill) {
    TempDir dir;
    const std::string tool = BinDir() + "/store-stress";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    long acked = -1;
    for (int round = 0; round < 100; ++round) {
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execl(tool.c_str(), tool.c_str(), "--data-dir", dir.path().c_str(), "--count",
                  "1000000", static_cast<char*>(nullptr));
            _exit(127);
        }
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
        kill(pid, SIGKILL);
        // Read everything else the child printed before it died.
        while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, n);
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        for (size_t pos = 0; (pos = text.find("ack ", pos)) != std::string::npos; pos += 4) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) break;  // a half-written line was not an ack
            acked = std::max(acked, std::stol(text.substr(pos + 4, end - pos - 4)));
        }
        std::string error;
        auto rows = eng::PrefStore::ReadFile(dir / "prefs.sqlite3", &error);
        ASSERT_TRUE(rows || !fs::exists(dir / "prefs.sqlite3"))
            << "round " << round << ": " << error;
        for (long i = 0; rows && i <= acked; ++i) {
            auto it = rows->find("k" + std::to_string(i));
            ASSERT_NE(it, rows->end()) << "round " << round << " lost acknowledged key k" << i;
            ASSERT_EQ(std::get<std::int64_t>(it->second), i);
        }
    }
    EXPECT_GT(acked, 0);
}

}  // namespace
