#pragma once
// The preference store: string keys with int, float or string values, kept
// in SQLite (table prefs(key TEXT PRIMARY KEY, kind INTEGER, value)).
//
// Reads and writes go through an in-memory copy, so a write is visible at
// once; Commit() writes everything changed since the last commit in one
// transaction. The frame loop commits once per frame, before the frame is
// shown. Opening takes a backup of a healthy file; a corrupt file is moved
// aside and the newest healthy backup restored.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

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
        bool takeBackup = true;  // copy a healthy file into backups/ on open
        int keepBackups = 5;
    };

    // Fails (with the reason) only when no store can be made at all, such as
    // an unwritable folder. A corrupt file is repaired, not refused.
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
    size_t pendingCount() const { return dirty_.size() + (clearAll_ ? 1 : 0); }
    size_t size() const { return values_.size(); }
    const std::string& path() const { return path_; }

    // Reads the whole file into a map without opening it for writing;
    // nullopt when it is not a healthy store. Used by tests and tools.
    using Value = std::variant<std::int64_t, double, std::string>;
    static std::optional<std::map<std::string, Value>> ReadFile(const std::string& path,
                                                                std::string* error = nullptr);

  private:
    PrefStore() = default;
    bool Prepare(std::string* error);
    bool LoadAll(std::string* error);
    void Put(std::string_view key, Value v);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, Value> values_;
    std::map<std::string, std::optional<Value>> dirty_;  // nullopt: delete
    bool clearAll_ = false;
};

}  // namespace eng
