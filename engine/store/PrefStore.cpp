#include "engine/store/PrefStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value)";

std::string Stamp() {
    using namespace std::chrono;
    auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return std::to_string(us);
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        if (error) *error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

int CountOf(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}
int HasPrefsTable(sqlite3* db) {
    return CountOf(db,
                   "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
}
int TableCount(sqlite3* db) {
    return CountOf(db, "SELECT count(*) FROM sqlite_master");
}

// Opens read-only and checks that the file is a healthy store.
bool Healthy(const std::string& path, std::string* why) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            ok = text && std::string_view(text) == "ok";
            if (!ok && why) *why = text ? text : "integrity check failed";
        } else if (why) {
            *why = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
        if (ok && HasPrefsTable(db) == 0 && TableCount(db) != 0) {
            // Someone else's database; a file without any table is a store
            // killed before its first commit, and healthy.
            ok = false;
            if (why) *why = "no prefs table";
        } else if (ok && HasPrefsTable(db) == 1) {
            ok = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs LIMIT 1", -1, &st,
                                    nullptr) == SQLITE_OK;
            if (!ok && why) *why = sqlite3_errmsg(db);
            sqlite3_finalize(st);
        }
    } else if (why) {
        *why = db ? sqlite3_errmsg(db) : "cannot open";
    }
    sqlite3_close(db);
    return ok;
}

void RemoveWithSidecars(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
    fs::remove(p.string() + "-wal", ec);
    fs::remove(p.string() + "-shm", ec);
}

bool CopyDatabase(const std::string& from, const std::string& to) {
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK) {
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
            ok = sqlite3_backup_step(b, -1) == SQLITE_DONE;
            ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
        }
    }
    sqlite3_close(src);
    sqlite3_close(dst);
    return ok;
}

std::vector<fs::path> Backups(const fs::path& dir, const std::string& stem) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        auto name = e.path().filename().string();
        if (name.rfind(stem + "-", 0) == 0 && name.size() > 8 &&
            name.compare(name.size() - 8, 8, ".sqlite3") == 0)
            out.push_back(e.path());
    }
    // Names carry a fixed-width time stamp: newest last.
    std::sort(out.begin(), out.end());
    return out;
}

// Makes the file at `path` healthy before it is opened for writing.
void Repair(const std::string& path, const PrefStore::Options& opt) {
    std::error_code ec;
    const fs::path file(path);
    const fs::path backupDir = file.parent_path() / "backups";
    const std::string stem = file.stem().string();
    if (fs::exists(file, ec)) {
        std::string why;
        if (Healthy(path, &why)) {
            if (opt.takeBackup) {
                fs::create_directories(backupDir, ec);
                auto target = backupDir / (stem + "-" + Stamp() + ".sqlite3");
                if (!CopyDatabase(path, target.string()))
                    Log::Warning("Store backup failed: " + target.string());
                auto all = Backups(backupDir, stem);
                for (size_t i = 0; i + opt.keepBackups < all.size(); ++i) fs::remove(all[i], ec);
            }
            return;
        }
        const std::string aside = path + ".corrupt-" + Stamp();
        fs::rename(file, aside, ec);
        if (ec) RemoveWithSidecars(file);
        for (const char* side : {"-wal", "-shm"}) {
            std::error_code e2;
            fs::rename(path + side, aside + side, e2);
        }
        Log::Error("Store file " + path + " is corrupt (" + why + "); moved aside to " + aside);
        auto all = Backups(backupDir, stem);
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (Healthy(it->string(), nullptr) && CopyDatabase(it->string(), path)) {
                Log::Error("Store restored from backup " + it->string());
                return;
            }
        }
        RemoveWithSidecars(file);
        Log::Error("Store has no healthy backup; starting fresh");
    }
}

}  // namespace

Result<std::unique_ptr<PrefStore>> PrefStore::Open(const Options& opt) {
    std::unique_ptr<PrefStore> s(new PrefStore());
    std::string why;
    std::string* error = &why;
    std::string target = opt.inMemory ? ":memory:" : opt.path;
    if (!opt.inMemory) {
        std::error_code ec;
        fs::path dir = fs::path(opt.path).parent_path();
        if (!dir.empty()) fs::create_directories(dir, ec);
        Repair(opt.path, opt);
    }
    s->path_ = target;
    if (sqlite3_open_v2(target.c_str(), &s->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        return Status::Fail(s->db_ ? sqlite3_errmsg(s->db_) : "cannot open " + target);
    }
    sqlite3_busy_timeout(s->db_, 2000);
    const char* sync = opt.durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
    if ((!opt.inMemory && !Exec(s->db_, "PRAGMA journal_mode=WAL", error)) ||
        !Exec(s->db_, sync, error) || !Exec(s->db_, kSchema, error) || !s->Prepare(error) ||
        !s->LoadAll(error))
        return Status::Fail(why.empty() ? "cannot open " + target : why);
    return s;
}

PrefStore::~PrefStore() {
    if (db_) Commit();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    sqlite3_close(db_);
}

bool PrefStore::Prepare(std::string* error) {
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
                auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                int n = sqlite3_column_bytes(st, 2);
                put(k, std::string(v ? v : "", v ? n : 0));
            }
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        if (error) *error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}
}  // namespace

bool PrefStore::LoadAll(std::string* error) {
    return ReadRows(
        db_, [this](std::string k, Value v) { values_[std::move(k)] = std::move(v); }, error);
}

std::optional<std::map<std::string, PrefStore::Value>> PrefStore::ReadFile(const std::string& path,
                                                                           std::string* error) {
    if (!Healthy(path, error)) return std::nullopt;
    sqlite3* db = nullptr;
    std::map<std::string, Value> out;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              (HasPrefsTable(db) == 0 ||
               ReadRows(
                   db, [&](std::string k, Value v) { out[std::move(k)] = std::move(v); }, error));
    sqlite3_close(db);
    if (!ok) return std::nullopt;
    return out;
}

bool PrefStore::HasKey(std::string_view key) const {
    return values_.count(std::string(key)) > 0;
}

std::optional<PrefStore::Kind> PrefStore::KindOf(std::string_view key) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::nullopt;
    return static_cast<Kind>(it->second.index() + 1);
}

int PrefStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<std::int64_t>(&it->second)) return static_cast<int>(*v);
    return def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<double>(&it->second)) return static_cast<float>(*v);
    return def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::string(def);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

void PrefStore::Put(std::string_view key, Value v) {
    std::string k(key);
    values_[k] = v;
    dirty_[std::move(k)] = std::move(v);
}

void PrefStore::SetInt(std::string_view key, int value) {
    Put(key, std::int64_t(value));
}
void PrefStore::SetFloat(std::string_view key, float value) {
    Put(key, double(value));
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void PrefStore::DeleteKey(std::string_view key) {
    std::string k(key);
    values_.erase(k);
    dirty_[std::move(k)] = std::nullopt;
}

void PrefStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

bool PrefStore::Commit() {
    if (dirty_.empty() && !clearAll_) return true;
    std::string error;
    bool ok = Exec(db_, "BEGIN IMMEDIATE", &error);
    if (ok && clearAll_) ok = Exec(db_, "DELETE FROM prefs", &error);
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        sqlite3_stmt* st = it->second ? upsert_ : remove_;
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
        Exec(db_, "ROLLBACK", nullptr);
        Log::Error("Store commit failed: " + error);
        return false;
    }
    dirty_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace eng
