// The boot benchmark's floor: a process that only opens a SQLite store in the
// folder it is given, writes one row and closes it.
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "PeakMemory.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: probe_sqlite FOLDER\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/probe.sqlite3";
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 1;
    const char* sql =
        "CREATE TABLE IF NOT EXISTS kv (k TEXT PRIMARY KEY, v TEXT);"
        "INSERT OR REPLACE INTO kv VALUES ('k', 'v');";
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    LogPeakMemory();
    return rc == SQLITE_OK ? 0 : 1;
}
