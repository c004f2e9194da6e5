/*
 * Keeps key/value pairs in memory and writes them to one SQLite table, guarding the file with
 * numbered backups. Open first has Recover judge the file with Check and, where needed, put back
 * the newest healthy backup; then it loads the rows into values_. Getters read values_ alone,
 * while setters change values_ and note the key in dirty_, which Commit turns into one
 * transaction. Tick commits too, and spaces out checkpoints and backups by the time it is given.
 * Recovery has to finish before the store's own connection opens, since a connection may already
 * change the log.
 */
#include "engine/store/PrefStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// The value column has no declared type, so SQLite keeps an integer, a double or a text just as
// Commit binds it. The primary key on key is what the upsert's ON CONFLICT(key) relies on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value)";
constexpr const char* kAside = ".corrupt-";
constexpr const char* kRestoreTmp = ".restore-tmp";

// Runs SQL that returns no rows of interest. The message is allocated by SQLite, so it is copied
// into error first and then released with sqlite3_free, which accepts null.
bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error) *error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Returns the first column of the first row, or -1 when the statement cannot be prepared or run.
// Callers use the negative value to tell a failed query from a count of 0.
int CountOf(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

// What a file on disk is, as far as opening it goes.
enum class State {
    Healthy,     // a store with keys
    Empty,       // a store without a single key
    Blank,       // nothing written yet: no bytes, or no table at all
    Missing,     // no file
    Damaged,     // not a store, or a store that fails integrity_check
    Busy,        // another program holds it past the busy timeout
    Unreadable,  // permissions or the system refuse to read it
};
struct Health {
    State state;
    std::string why;
};

bool IsBusy(int rc) {
    // The low byte is the primary result code; extended codes add detail above it.
    // SQLITE_BUSY_SNAPSHOT, for example, is 517, and 517 & 0xff gives 5, which is SQLITE_BUSY.
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}
// Only what SQLite itself calls damage is damage. An I/O error, a refused
// open or a full disk says nothing about the file: moving it aside would
// throw away a good save.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

// Classifies the file in stages: what the file system says, then SQLite's integrity check, then
// whether the prefs table is there and has rows. The cheap stages come first so that a missing or
// unreadable file is not mistaken for a damaged one. The connection is read-only unless writable
// is set, which Recover does for the main file.
Health Check(const std::string& path, int busyMs, bool writable = false) {
    struct stat sb {};
    if (stat(path.c_str(), &sb) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {State::Missing, "no file"};
        return {State::Unreadable, std::strerror(errno)};
    }
    if (!S_ISREG(sb.st_mode)) return {State::Unreadable, "not a regular file"};
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {State::Unreadable, std::strerror(errno)};
    close(fd);
    // A sidecar that exists but cannot be both read and written makes the store Unreadable here,
    // before SQLite can fail on it with a less telling error.
    for (const char* side : {"-wal", "-shm"}) {
        const std::string p = path + side;
        if (access(p.c_str(), F_OK) == 0 && access(p.c_str(), R_OK | W_OK) != 0)
            return {State::Unreadable, p + ": " + std::strerror(errno)};
    }
    struct stat wal {};
    const bool hasLog = stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
    // An empty main file beside a log with content is not Blank: the data may still be in the log,
    // so SQLite gets to judge it.
    if (sb.st_size == 0 && !hasLog) return {State::Blank, "0 bytes"};

    sqlite3* db = nullptr;
    // Damaged is the starting verdict, so an integrity check that returns anything but "ok" keeps
    // it and only fills in why. Errors from SQLite calls go through fail instead, which separates
    // busy and unreadable from real damage.
    Health h{State::Damaged, ""};
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr);
    auto fail = [&](int code) {
        h.why = db ? sqlite3_errmsg(db) : "cannot open";
        h.state = IsBusy(code) ? State::Busy : IsDamage(code) ? State::Damaged : State::Unreadable;
    };
    if (rc != SQLITE_OK) {
        fail(rc);
    } else {
        sqlite3_busy_timeout(db, busyMs);
        sqlite3_stmt* st = nullptr;
        // integrity_check, not quick_check: index damage must not travel
        // on into the backups.
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (text && std::string_view(text) == "ok") {
                h.state = State::Healthy;
            } else {
                h.why = text ? text : "integrity check failed";
            }
        } else {
            fail(rc);
        }
        sqlite3_finalize(st);
        if (h.state == State::Healthy) {
            // A sound database is not yet a usable store. With the prefs table, 0 rows means Empty
            // and a failed count means Damaged; without it, an empty schema means Blank, and any
            // other content belongs to something else and counts as Damaged.
            int prefs = CountOf(
                db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
            int tables = CountOf(db, "SELECT count(*) FROM sqlite_master");
            if (prefs == 1) {
                int rows = CountOf(db, "SELECT count(*) FROM prefs");
                if (rows < 0)
                    h = {State::Damaged, sqlite3_errmsg(db)};
                else if (rows == 0)
                    h = {State::Empty, "no keys"};
            } else if (tables == 0) {
                h = {State::Blank, "no tables"};
            } else {
                h = {State::Damaged, "no prefs table: another program's database"};
            }
        }
    }
    // The statement was finalized above because sqlite3_close refuses to close a connection that
    // still has one. The message in h.why is already a copy, so it outlives the connection.
    sqlite3_close(db);
    return h;
}

void RemoveWithSidecars(const fs::path& p) {
    std::error_code ec;
    fs::remove(p.string() + "-wal", ec);
    fs::remove(p.string() + "-shm", ec);
    fs::remove(p.string() + "-journal", ec);
    fs::remove(p, ec);
}

bool FsyncPath(const fs::path& p, bool directory) {
    int fd = open(p.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// Puts `tmp` at `final` so that a kill leaves one or the other, whole.
bool Publish(const fs::path& tmp, const fs::path& final) {
    std::error_code ec;
    // The contents must reach the disk before the rename does; otherwise a power cut could leave
    // the final name pointing at a file whose data was never written.
    if (!FsyncPath(tmp, false)) return false;
    fs::rename(tmp, final, ec);
    if (ec) return false;
    // Syncing the folder makes the rename itself durable. Its result is ignored, because the new
    // file is already in place by then.
    FsyncPath(final.parent_path(), true);
    return true;
}

// The number in `<prefix><digits><suffix>`, or nullopt for other names.
std::optional<std::uint64_t> NumberIn(const std::string& name, const std::string& prefix,
                                      const std::string& suffix) {
    // The name must be longer than prefix and suffix together, so at least one character is left
    // for the number. With prefix "save-" and suffix ".sqlite3", "save-12.sqlite3" gives 12, while
    // "save-n0000000012.sqlite3" is refused because "n" is not a digit. That keeps the two backup
    // naming schemes apart even though one prefix begins with the other.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::uint64_t n = 0;
    const char* b = name.data() + prefix.size();
    const char* e = name.data() + name.size() - suffix.size();
    auto r = std::from_chars(b, e, n);
    // Parsing must use up the whole middle part, so "0000000001-wal" is refused and the sidecars
    // of a file moved aside are not counted as files of their own. A number too large for 64 bits
    // is refused as well.
    if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
    return n;
}

// Files of `dir` named <prefix><number><suffix>, by number, oldest first.
std::vector<std::pair<std::uint64_t, fs::path>> Numbered(const fs::path& dir,
                                                         const std::string& prefix,
                                                         const std::string& suffix) {
    std::vector<std::pair<std::uint64_t, fs::path>> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (auto n = NumberIn(e.path().filename().string(), prefix, suffix))
            out.emplace_back(*n, e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Pads to ten digits, so 42 becomes "0000000042"; longer numbers are left whole. The padding only
// helps sorted folder listings, since Numbered compares the parsed values.
std::string Digits(std::uint64_t n) {
    std::string s = std::to_string(n);
    return std::string(s.size() < 10 ? 10 - s.size() : 0, '0') + s;
}

// Derives every path from the store's own. For "data/save.sqlite3" the stem is "save", backups are
// "data/backups/save-n0000000007.sqlite3" and damaged copies
// "data/save.sqlite3.corrupt-0000000001". The fields are initialized in declaration order, so file
// must stay before dir, and dir before backups.
struct Layout {
    fs::path file, dir, backups;
    std::string stem;
    explicit Layout(const std::string& path)
        : file(path),
          dir(file.parent_path()),
          backups(dir / "backups"),
          stem(file.stem().string()) {}
    std::string backupPrefix() const { return stem + "-n"; }
    // Backups named by the wall clock, from before the sequence.
    std::string legacyPrefix() const { return stem + "-"; }
    std::string asidePrefix() const { return file.filename().string() + kAside; }
};

void Prune(std::vector<std::pair<std::uint64_t, fs::path>> all, int keep) {
    // The list runs oldest first, so the newest keep entries survive: with 5 files and keep 3, the
    // indexes 0 and 1 go. A keep of zero or less removes them all.
    for (size_t i = 0; i + size_t(std::max(keep, 0)) < all.size(); ++i)
        RemoveWithSidecars(all[i].second);
}

// Moves the file and its sidecars aside under the next number; sidecars
// first, so the log of a damaged file never meets a restored one.
std::string MoveAside(const Layout& l, int keep) {
    auto all = Numbered(l.dir, l.asidePrefix(), "");
    const std::uint64_t next = all.empty() ? 1 : all.back().first + 1;
    const fs::path aside = l.dir / (l.asidePrefix() + Digits(next));
    std::error_code ec;
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        fs::rename(l.file.string() + side, aside.string() + side, ec);
    }
    fs::rename(l.file, aside, ec);
    // When the rename fails the file is deleted instead, so that the path is free for a restored
    // or fresh store. Here ec holds the result of the main file's rename only; a sidecar that does
    // not exist is no error.
    if (ec) RemoveWithSidecars(l.file);
    FsyncPath(l.dir, true);
    Prune(Numbered(l.dir, l.asidePrefix(), ""), keep);
    return ec ? std::string("(removed: " + ec.message() + ")") : aside.string();
}

bool CopyFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // copy_file without an overwrite option fails on an existing target, so an old copy has to go
    // first.
    fs::remove(to, ec);
    return fs::copy_file(from, to, ec) && !ec;
}

// The newest backup that passes the check, with its number.
std::optional<std::pair<std::uint64_t, fs::path>> NewestHealthy(const Layout& l, int busyMs) {
    auto all = Numbered(l.backups, l.backupPrefix(), ".sqlite3");
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Health h = Check(it->second.string(), busyMs);
        // Only Healthy will do: a backup without keys passes the integrity check too, but
        // restoring it would bring nothing back.
        if (h.state == State::Healthy) return *it;
        Log::Warning("Store backup " + it->second.string() + " is not healthy (" + h.why +
                     "); skipped");
    }
    // Clock-named ones only when no numbered one is left: they are older.
    auto legacy = Numbered(l.backups, l.legacyPrefix(), ".sqlite3");
    // These also go newest first. The number 0 in the result marks a clock-named backup, as the
    // numbered ones start at 1.
    for (auto it = legacy.rbegin(); it != legacy.rend(); ++it)
        if (Check(it->second.string(), busyMs).state == State::Healthy)
            return std::make_pair(std::uint64_t(0), it->second);
    return std::nullopt;
}

// Leftovers of a kill in the middle of a backup or a restore.
void RemoveTemporaries(const Layout& l) {
    std::error_code ec;
    fs::remove(l.file.string() + kRestoreTmp, ec);
    for (auto& e : fs::directory_iterator(l.backups, ec)) {
        const std::string name = e.path().filename().string();
        // Backup writes to names such as ".save-n0000000007.tmp"; the leading dot keeps finished
        // backups out of this match. Sidecars of such a temporary share the prefix and go with it.
        if (name.rfind("." + l.stem + "-", 0) == 0) fs::remove(e.path(), ec);
    }
}

std::uint32_t Be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// SQLite's log checksum: pairs of 32-bit words, in the byte order the log's
// magic number names.
void WalChecksum(bool bigEndian, const unsigned char* p, size_t n, std::uint32_t& s1,
                 std::uint32_t& s2) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        std::uint32_t x0, x1;
        if (bigEndian) {
            x0 = Be32(p + i);
            x1 = Be32(p + i + 4);
        } else {
            std::memcpy(&x0, p + i, 4);
            std::memcpy(&x1, p + i + 4, 4);
        }
        // The sums wrap at 32 bits, and each feeds the other, so the order of the words matters.
        // From 0 and 0, the pair 1, 2 gives s1 = 1 and then s2 = 2 + 1 = 3. The caller passes the
        // running sums back in to continue a chain.
        s1 += x0 + s2;
        s2 += x1 + s1;
    }
}

// Where the log beside a store stops making sense while it still holds
// frames of its current generation: damage SQLite would silently cut off,
// with every commit after it. nullopt for a sound log (frames of an older
// generation past the end are normal after a checkpoint).
std::optional<std::string> WalDamage(const std::string& walPath) {
    std::ifstream in(walPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    // A log shorter than its 32-byte header holds no frames, so nothing can be lost from it and it
    // passes as sound.
    if (b.size() < 32) return std::nullopt;
    const std::uint32_t magic = Be32(b.data());
    // The mask drops the lowest bit, so both magic values pass; that bit then picks the byte order
    // for the checksums.
    if ((magic & 0xfffffffe) != 0x377f0682) return "its header is not a log header";
    const bool big = magic & 1;
    const std::uint32_t pageSize = Be32(b.data() + 8);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 5000 & 4999
    // is not. The range test comes first and also keeps 0 out.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)))
        return "its header names a page size of " + std::to_string(pageSize);
    std::uint32_t s1 = 0, s2 = 0;
    WalChecksum(big, b.data(), 24, s1, s2);
    if (s1 != Be32(b.data() + 24) || s2 != Be32(b.data() + 28)) return "its header checksum fails";
    // Each frame is a 24-byte header plus one page, 4120 bytes for 4096-byte pages. The division
    // drops a partial frame at the end: a log of 12492 bytes has 12460 after its header, which
    // makes 3 whole frames.
    const size_t frame = 24 + size_t(pageSize);
    const size_t frames = (b.size() - 32) / frame;
    for (size_t i = 0; i < frames; ++i) {
        const unsigned char* f = b.data() + 32 + i * frame;
        const bool current = std::memcmp(f + 8, b.data() + 16, 8) == 0;
        // Checksums are chained: each frame continues from the sums of the one before, and the
        // first from the header's. They cover the first 8 bytes of the frame header and the page,
        // but not the stored sums themselves. The work is done on copies, so s1 and s2 move on
        // only when the frame is good.
        std::uint32_t c1 = s1, c2 = s2;
        WalChecksum(big, f, 8, c1, c2);
        WalChecksum(big, f + 24, pageSize, c1, c2);
        if (current && c1 == Be32(f + 16) && c2 == Be32(f + 20)) {
            s1 = c1;
            s2 = c2;
            continue;
        }
        // The chain is broken at frame i. If that frame or a later one carries the same 8 bytes as
        // the log header, it belongs to the current generation and the log counts as damaged. If
        // none does, the rest is left over from before a checkpoint and the log simply ends here.
        for (size_t j = i; j < frames; ++j)
            if (std::memcmp(b.data() + 32 + j * frame + 8, b.data() + 16, 8) == 0)
                return "frame " + std::to_string(i + 1) + " of " + std::to_string(frames) +
                       " fails its checksum";
        return std::nullopt;
    }
    return std::nullopt;
}

// Makes the file at `path` fit to open for writing, or says why it must not
// be touched.
std::optional<std::string> Recover(const std::string& path, const PrefStore::Options& opt) {
    // An empty result lets Open go on, whether the file was fine, restored or is still to be
    // created. A text is a refusal, which Open passes to its caller.
    const Layout l(path);
    RemoveTemporaries(l);
    // Before anything opens the file: the first connection replays the log
    // and cuts it at the damage.
    if (auto damage = WalDamage(path + "-wal")) {
        // Kept for inspection; SQLite then opens what is sound: the file and
        // the log up to the damage.
        auto all = Numbered(l.dir, l.asidePrefix(), "");
        const std::string aside =
            (l.dir / (l.asidePrefix() + Digits(all.empty() ? 1 : all.back().first + 1))).string();
        CopyFile(l.file, aside);
        CopyFile(path + "-wal", aside + "-wal");
        Prune(Numbered(l.dir, l.asidePrefix(), ""), opt.keepDamaged);
        Log::Error("Store log " + path + "-wal is damaged (" + *damage +
                   "); the commits after the damage are lost; a copy is kept at " + aside);
    }
    // Read-write where it may: a journal left by a kill is rolled back, as
    // the opening for play would.
    Health h = Check(path, opt.busyTimeoutMs, true);
    switch (h.state) {
        case State::Healthy:
            return std::nullopt;
        case State::Busy:
            return "the save file " + path + " is busy (" + h.why +
                   "): another program is using it; nothing was changed";
        case State::Unreadable:
            return "the save file " + path + " cannot be opened (" + h.why +
                   "); nothing was changed";
        default:
            break;
    }
    // Reached for a Damaged or Missing file, and also for Blank and Empty: a store without keys is
    // replaced when a healthy backup with keys exists, and is accepted as a first start only when
    // there is none.
    auto best = NewestHealthy(l, opt.busyTimeoutMs);
    if (!best) {
        if (h.state == State::Missing) return std::nullopt;  // the very first start
        if (h.state == State::Blank || h.state == State::Empty) {
            // A first start killed before anything was stored.
            if (h.state == State::Blank) RemoveWithSidecars(l.file);
            return std::nullopt;
        }
        const std::string aside = MoveAside(l, opt.keepDamaged);
        Log::Error("Store file " + path + " is damaged (" + h.why + "); moved aside to " + aside);
        Log::Error("Store has no healthy backup; starting fresh");
        return std::nullopt;
    }
    if (h.state == State::Missing) {
        Log::Error("Store file " + path + " is missing");
    } else {
        const std::string aside = MoveAside(l, opt.keepDamaged);
        Log::Error("Store file " + path + " is damaged (" + h.why + "); moved aside to " + aside);
    }
    RemoveWithSidecars(l.file);  // a stray log must never be replayed onto the copy
    const fs::path tmp = path + kRestoreTmp;
    // The copy is checked under its temporary name before it takes the real one, so a bad copy is
    // not published. If a step fails after the old file was moved away, the backup is still there,
    // and the next start finds the file Missing and tries the restore again.
    if (!CopyFile(best->second, tmp) ||
        Check(tmp.string(), opt.busyTimeoutMs).state != State::Healthy || !Publish(tmp, l.file)) {
        std::error_code ec;
        fs::remove(tmp, ec);
        return "the backup " + best->second.string() + " cannot be copied to " + path;
    }
    Log::Error("Store restored from backup " + best->second.string() + " (number " +
               std::to_string(best->first) + ")");
    return std::nullopt;
}

}  // namespace

std::vector<std::string> PrefStore::BackupFiles(const std::string& path) {
    const Layout l(path);
    std::vector<std::string> out;
    for (auto& [n, p] : Numbered(l.backups, l.backupPrefix(), ".sqlite3")) out.push_back(p);
    return out;
}

// Order matters here: the folder must exist before the file can be created, Recover must run
// before the connection opens, and the table must exist before Prepare compiles statements against
// it. On an early return s is destroyed with nothing pending, so its destructor only releases the
// statements and the connection.
Result<std::unique_ptr<PrefStore>> PrefStore::Open(const Options& opt) {
    std::unique_ptr<PrefStore> s(new PrefStore());
    s->options_ = opt;
    std::string why;
    std::string* error = &why;
    std::string target = opt.inMemory ? ":memory:" : opt.path;
    if (!opt.inMemory) {
        std::error_code ec;
        fs::path dir = fs::path(opt.path).parent_path();
        if (!dir.empty()) fs::create_directories(dir, ec);
        if (auto refused = Recover(opt.path, opt)) return Status::Fail(*refused);
    }
    s->path_ = target;
    int rc = sqlite3_open_v2(target.c_str(), &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK)
        return Status::Fail(s->db_ ? sqlite3_errmsg(s->db_) : "cannot open " + target);
    sqlite3_busy_timeout(s->db_, opt.busyTimeoutMs);
    // SQLite falls back to a read-only connection when the file may not be written. Switching the
    // journal mode and creating the table would both fail then, so they are skipped and the
    // existing rows are still loaded.
    const bool readOnly = !opt.inMemory && sqlite3_db_readonly(s->db_, "main") == 1;
    const char* sync = opt.durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
    bool ok = opt.inMemory || readOnly || Exec(s->db_, "PRAGMA journal_mode=WAL", error);
    if (ok && !readOnly) ok = Exec(s->db_, kSchema, error);
    ok = ok && Exec(s->db_, sync, error) && s->Prepare(error) && s->LoadAll(error);
    if (!ok) {
        if (IsBusy(sqlite3_errcode(s->db_)))
            return Status::Fail("the save file " + target + " is busy (" + why +
                                "): another program is using it; nothing was changed");
        return Status::Fail(why.empty() ? "cannot open " + target : why);
    }
    if (readOnly) {
        // Set ahead of the first Commit, which logs only when failing_ turns from false to true;
        // the message below therefore stands in for that one.
        s->failing_ = true;
        Log::Error("Store file " + target + " is read-only; progress cannot be saved");
    }
    if (opt.takeBackup && !readOnly) s->Backup();
    return s;
}

PrefStore::~PrefStore() {
    // Writes made since the last Tick are still only in memory, so they are saved here. The
    // statements must be finalized before the close, or SQLite would keep the connection open.
    if (db_) Commit();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    sqlite3_close(db_);
}

bool PrefStore::Prepare(std::string* error) {
    // One statement serves new and existing keys, so Commit need not know which it has. Both
    // statements take the key as ?1, which lets Commit bind it before it looks at the kind of
    // change.
    const char* up =
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    if (sqlite3_prepare_v2(db_, up, -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove_, nullptr) !=
            SQLITE_OK) {
        *error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

namespace {
bool ReadRows(sqlite3* db, const std::function<void(std::string, PrefStore::Value)>& put,
              std::string* error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) !=
        SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        switch (static_cast<PrefStore::Kind>(sqlite3_column_int(st, 1))) {
            case PrefStore::Kind::Int:
                put(k, std::int64_t(sqlite3_column_int64(st, 2)));
                break;
            case PrefStore::Kind::Float:
                put(k, sqlite3_column_double(st, 2));
                break;
            default: {
                // Text is fetched before its length, since the fetch may convert the value and
                // change its size. The length is passed on, so a string with zero bytes inside
                // comes back whole. Kinds other than Int and Float are read as text too.
                auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                int n = sqlite3_column_bytes(st, 2);
                put(k, std::string(v ? v : "", v ? n : 0));
            }
        }
    }
    sqlite3_finalize(st);
    // The loop ends on any code but SQLITE_ROW; only SQLITE_DONE means that the table was read to
    // its end. Anything else is reported, so a partly read store is not taken for the whole one.
    if (rc != SQLITE_DONE) {
        if (error) *error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}
}  // namespace

// Fills values_ directly rather than through Put, so loaded keys are not marked dirty and the next
// Commit does not write them all back.
bool PrefStore::LoadAll(std::string* error) {
    return ReadRows(
        db_, [this](std::string k, Value v) { values_[std::move(k)] = std::move(v); }, error);
}

std::optional<std::map<std::string, PrefStore::Value>> PrefStore::ReadFile(const std::string& path,
                                                                           std::string* error) {
    Health h = Check(path, 2000);
    if (h.state != State::Healthy && h.state != State::Empty && h.state != State::Blank) {
        if (error) *error = h.why;
        return std::nullopt;
    }
    // A Blank file has no prefs table to select from, so the answer is given without opening it.
    // An Empty one goes through ReadRows and yields an empty map as well; only nullopt means
    // failure.
    if (h.state == State::Blank) return std::map<std::string, Value>{};
    sqlite3* db = nullptr;
    std::map<std::string, Value> out;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              ReadRows(
                  db, [&](std::string k, Value v) { out[std::move(k)] = std::move(v); }, error);
    sqlite3_close(db);
    if (!ok) return std::nullopt;
    return out;
}

bool PrefStore::HasKey(std::string_view key) const {
    return values_.count(key) > 0;
}

std::optional<PrefStore::Kind> PrefStore::KindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // Each Kind value must stay one above the index of its type in the variant. Commit stores the
    // same sum in the kind column and ReadRows casts it back, so reordering the types would
    // misread existing files.
    return static_cast<Kind>(it->second.index() + 1);
}

int PrefStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // There is no conversion between kinds: a key that holds a float or a string gives def here,
    // just as a missing key does. GetFloat and GetString follow the same rule.
    if (auto* v = std::get_if<std::int64_t>(&it->second)) return static_cast<int>(*v);
    return def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<double>(&it->second)) return static_cast<float>(*v);
    return def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

namespace {
// In place where the slot already holds the kind: a string keeps its buffer.
template <class T>
void Assign(PrefStore::Value& slot, const T& v) {
    if constexpr (std::is_same_v<T, std::string_view>) {
        if (auto* s = std::get_if<std::string>(&slot))
            s->assign(v);
        else
            slot.emplace<std::string>(v);
    } else {
        slot = v;
    }
}
template <class T>
void Assign(std::optional<PrefStore::Value>& slot, const T& v) {
    // An empty slot in the pending list stands for a deletion; setting the key again turns it back
    // into a write.
    if (!slot) slot.emplace();
    Assign(*slot, v);
}
}  // namespace

template <class T>
void PrefStore::Put(std::string_view key, const T& v) {
    // Steady writes (the gold on every payment) rewrite keys already held:
    // they reuse the entry and, in the pending list, a node kept from the
    // last commit, so they allocate nothing.
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value()).first;
    Assign(it->second, v);
    auto d = dirty_.find(key);
    if (d == dirty_.end()) {
        if (!spare_.empty()) {
            // The node was taken out of the map, which is what allows its key to be changed;
            // assign reuses the key's buffer. It still carries the value from an earlier commit
            // until the last line of Put overwrites it.
            auto node = std::move(spare_.back());
            spare_.pop_back();
            node.key().assign(key);
            d = dirty_.insert(std::move(node)).position;
        } else {
            d = dirty_.emplace(std::string(key), std::nullopt).first;
        }
    }
    Assign(d->second, v);
}

void PrefStore::SetInt(std::string_view key, int value) {
    Put(key, std::int64_t(value));
}
void PrefStore::SetFloat(std::string_view key, float value) {
    Put(key, double(value));
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
    Put(key, value);
}

void PrefStore::DeleteKey(std::string_view key) {
    std::string k(key);
    values_.erase(k);
    // The entry stays in dirty_ with no value, which makes Commit run the DELETE for this key. It
    // replaces a write still pending for the same key.
    dirty_[std::move(k)] = std::nullopt;
}

void PrefStore::DeleteAll() {
    values_.clear();
    // Pending changes can be dropped because the full delete covers them. Keys set after this call
    // collect in dirty_ again, and Commit applies them after the delete.
    dirty_.clear();
    clearAll_ = true;
}

std::map<std::string, PrefStore::Value> PrefStore::Entries() const {
    return {values_.begin(), values_.end()};
}

void PrefStore::ReplaceAll(const std::map<std::string, Value>& entries) {
    // Clears both maps first, so the emplace calls below find no older entry in their way. The
    // delete and the new rows then go out in a single Commit, so the file holds either the old set
    // or the new one.
    DeleteAll();
    for (const auto& [key, value] : entries) {
        values_.emplace(key, value);
        dirty_.emplace(key, value);
    }
}

bool PrefStore::Commit() {
    if (dirty_.empty() && !clearAll_) return true;
    std::string error;
    // IMMEDIATE asks for the write lock at once, so a file that is busy fails here and not halfway
    // through the rows.
    bool ok = Exec(db_, "BEGIN IMMEDIATE", &error);
    if (ok && clearAll_) ok = Exec(db_, "DELETE FROM prefs", &error);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        sqlite3_stmt* st = it->second ? upsert_ : remove_;
        // SQLITE_STATIC means that SQLite reads the strings in place and makes no copy. They
        // belong to dirty_, which is not touched until every statement has been reset and its
        // bindings cleared.
        sqlite3_bind_text(st, 1, it->first.data(), int(it->first.size()), SQLITE_STATIC);
        if (it->second) {
            const Value& v = *it->second;
            sqlite3_bind_int(st, 2, int(v.index()) + 1);
            if (auto* i = std::get_if<std::int64_t>(&v))
                sqlite3_bind_int64(st, 3, *i);
            else if (auto* d = std::get_if<double>(&v))
                sqlite3_bind_double(st, 3, *d);
            else {
                auto& s = std::get<std::string>(v);
                sqlite3_bind_text(st, 3, s.data(), int(s.size()), SQLITE_STATIC);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
        if (!ok) error = sqlite3_errmsg(db_);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    if (ok) ok = Exec(db_, "COMMIT", &error);
    if (!ok) {
        // The failed changes stay in dirty_ and clearAll_ keeps its value, so the next Commit
        // tries the whole set again. If BEGIN itself failed there is nothing to roll back, and the
        // error from that is ignored.
        Exec(db_, "ROLLBACK", nullptr);
        // Once per spell of failures: a refused disk would say it every frame.
        if (!failing_) Log::Error("Store commit failed: " + error + "; progress cannot be saved");
        failing_ = true;
        return false;
    }
    if (failing_) Log::Info("Store commits again; progress is saved");
    failing_ = false;
    ++commits_;
    // Written entries move to spare_ as whole nodes, with their key and value buffers, for Put to
    // reuse. Once kSpareNodes are held the rest are freed, so one large commit does not keep its
    // memory for good.
    while (!dirty_.empty()) {
        if (spare_.size() >= kSpareNodes) {
            dirty_.clear();
            break;
        }
        spare_.push_back(dirty_.extract(dirty_.begin()));
    }
    clearAll_ = false;
    return true;
}

bool PrefStore::Tick(double now) {
    const bool ok = Commit();
    if (options_.inMemory) return ok;
    // The first call only starts both timers, so the first checkpoint and backup come a full
    // interval later. Times are compared in the unit of now: after a first call at 100, with
    // backupEvery at 600, a backup is due from 700 on.
    if (!lastCheckpoint_ || !lastBackup_) {
        lastCheckpoint_ = now;
        lastBackup_ = now;  // Open took one
        return ok;
    }
    if (now - *lastCheckpoint_ >= options_.checkpointEvery) {
        lastCheckpoint_ = now;
        Checkpoint();
    }
    if (options_.takeBackup && now - *lastBackup_ >= options_.backupEvery) {
        // The timer restarts even when the commit failed and the backup is left out; the next
        // attempt then waits a full interval.
        lastBackup_ = now;
        if (ok) Backup();
    }
    return ok;
}

void PrefStore::Checkpoint() {
    // Passive: never waits for a reader; what a damaged log can take with it
    // is bounded by how often this runs.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool PrefStore::Backup() {
    if (options_.inMemory || !db_) return false;
    Commit();
    // A count of -1 from a failed query stops here as well. Without this test, backups of an
    // emptied store could push the useful ones out of the kept set.
    if (CountOf(db_, "SELECT count(*) FROM prefs") <= 0) return false;  // nothing to keep
    const Layout l(path_);
    std::error_code ec;
    fs::create_directories(l.backups, ec);
    auto all = Numbered(l.backups, l.backupPrefix(), ".sqlite3");
    // One above the highest number present, not the count of files: with 4, 5 and 6 left after
    // pruning, the next is 7, so the order by number stays the order by age.
    const std::uint64_t next = all.empty() ? 1 : all.back().first + 1;
    const fs::path final = l.backups / (l.backupPrefix() + Digits(next) + ".sqlite3");
    // The leading dot hides the unfinished file from Numbered, so it cannot be picked for a
    // restore. It lies in the same folder as the final name, so Publish can rename it without
    // crossing file systems.
    const fs::path tmp = l.backups / ("." + l.backupPrefix() + Digits(next) + ".tmp");
    fs::remove(tmp, ec);
    sqlite3* dst = nullptr;
    std::string why;
    bool ok = sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    // The copy is a temporary that Publish syncs once before it counts: syncing
    // each of its writes as well only made the quit wait on the disk.
    ok = ok && Exec(dst, "PRAGMA synchronous=OFF", &why);
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", db_, "main");
        // A page count of -1 copies the whole database in one step; any result but SQLITE_DONE
        // means that the copy is incomplete.
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        // finish must run even after a failed step, since it releases the backup object; that is
        // why ok is tested last. It is skipped only when init returned null.
        ok = b && sqlite3_backup_finish(b) == SQLITE_OK && ok;
        // A backup is one self-contained file: no log beside it.
        ok = ok && Exec(dst, "PRAGMA journal_mode=DELETE", &why);
        if (!ok && why.empty()) why = sqlite3_errmsg(dst);
    } else {
        why = dst ? sqlite3_errmsg(dst) : "cannot create";
    }
    // The copy is closed before it is checked and renamed, so that no connection is left on the
    // temporary name.
    sqlite3_close(dst);
    if (ok) {
        // The finished copy is read back and checked in full. A copy that is damaged or has no
        // keys is dropped here, before the older backups are pruned.
        Health h = Check(tmp.string(), options_.busyTimeoutMs);
        ok = h.state == State::Healthy;
        if (!ok) why = h.why;
    }
    if (ok && !Publish(tmp, final)) {
        ok = false;
        why = "cannot put it in place";
    }
    if (!ok) {
        RemoveWithSidecars(tmp);
        Log::Warning("Store backup " + final.string() + " skipped: " + why);
        return false;
    }
    auto numbered = Numbered(l.backups, l.backupPrefix(), ".sqlite3");
    // Clock-named backups are all removed once there are enough numbered ones to replace them;
    // until then they stay as a fallback. The numbered list already includes the new file: with
    // keepBackups at 5 and 6 files, only the oldest goes.
    if (numbered.size() >= size_t(options_.keepBackups))
        Prune(Numbered(l.backups, l.legacyPrefix(), ".sqlite3"), 0);
    Prune(std::move(numbered), options_.keepBackups);
    return true;
}

}  // namespace eng
