#pragma once
// The preference store: string keys with int, float or string values, kept
// in SQLite (table prefs(key TEXT PRIMARY KEY, kind INTEGER, value)).
//
// Reads and writes go through an in-memory copy, so a write is visible at
// once; Commit() writes everything changed since the last commit in one
// transaction. The frame loop commits once per frame, before the frame is
// shown, through Tick(), which also checkpoints the log and takes backups.
//
// Opening never mistakes a broken file for a new game: a main file that is
// damaged, blank, emptied or someone else's database is moved aside and the
// newest healthy backup restored. A file that is busy or unreadable is
// refused with the reason and nothing is moved. Backups live in backups/
// beside the file, numbered by a sequence (never by the clock), and each is
// checked with integrity_check before it replaces anything.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefStore {
  public:
    enum class Kind : int { Int = 1, Float = 2, String = 3 };

    struct Options {
        std::string path;        // the database file; ignored when inMemory
        bool durable = true;     // synchronous=FULL; false for throwaway stores
        bool inMemory = false;   // tests and the simulator that need no file
        bool takeBackup = true;  // back up on open, every backupEvery and on Backup()
        int keepBackups = 5;
        int keepDamaged = 3;            // damaged files moved aside that are kept
        double backupEvery = 300.0;     // seconds of Tick() time
        double checkpointEvery = 30.0;  // seconds of Tick() time
        int busyTimeoutMs = 2000;
    };

    // Fails (with the reason) when no store can be made (an unwritable
    // folder) or when the file must not be touched: busy in another program,
    // or unreadable. A damaged file is repaired, not refused.
    static Result<std::unique_ptr<PrefStore>> Open(const Options& options);
    ~PrefStore();

    bool HasKey(std::string_view key) const;
    std::optional<Kind> KindOf(std::string_view key) const;
    // A key holding another kind reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes pending changes in one transaction. False (changes kept for the
    // next try) when the database refuses.
    bool Commit();
    // The frame's housekeeping at `now` seconds (any steady clock): the
    // commit, a log checkpoint and a backup when they are due. Returns
    // whether the commit went through.
    bool Tick(double now);
    // Copies the committed store into backups/ with SQLite's online backup,
    // checks the copy and puts it in place atomically. False when skipped
    // (nothing stored yet, in memory) or when the copy failed its check.
    bool Backup();
    // True from a failed commit until the next one that goes through.
    bool commitsFailing() const { return failing_; }
    // Backups of the file at `path`, oldest first.
    static std::vector<std::string> BackupFiles(const std::string& path);
    // Folds the write-ahead log into the main file, without waiting for readers.
    void Checkpoint();
    // Transactions written since opening: what changed on disk.
    std::uint64_t commits() const { return commits_; }
    size_t pendingCount() const { return dirty_.size() + (clearAll_ ? 1 : 0); }
    size_t size() const { return values_.size(); }
    const std::string& path() const { return path_; }
    bool inMemory() const { return options_.inMemory; }

    // Reads the whole file into a map without opening it for writing;
    // nullopt when it is not a healthy store. Used by tests and tools.
    using Value = std::variant<std::int64_t, double, std::string>;
    static std::optional<std::map<std::string, Value>> ReadFile(const std::string& path,
                                                                std::string* error = nullptr);
    // Every key as it reads now, pending writes included, in key order.
    std::map<std::string, Value> Entries() const;
    // The store becomes exactly `entries`: keys not in it go. Pending until
    // the next commit, which writes it in one transaction.
    void ReplaceAll(const std::map<std::string, Value>& entries);

  private:
    PrefStore() = default;
    bool Prepare(std::string* error);
    bool LoadAll(std::string* error);
    std::uint64_t commits_ = 0;
    template <class T>
    void Put(std::string_view key, const T& v);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::string path_;
    // Looked up by string_view as it comes: reading a long key allocates nothing.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    std::map<std::string, std::optional<Value>, std::less<>> dirty_;  // nullopt: delete
    // Nodes of committed writes, kept for the next frame's.
    static constexpr size_t kSpareNodes = 64;
    std::vector<std::map<std::string, std::optional<Value>, std::less<>>::node_type> spare_;
    bool clearAll_ = false;
    bool failing_ = false;
    Options options_;
    std::optional<double> lastBackup_, lastCheckpoint_;
};

}  // namespace eng
