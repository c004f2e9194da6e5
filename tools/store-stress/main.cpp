// store-stress --data-dir DIR --count N [--backup-every M]
// Sets the int key k<i> to i, one commit per write, and prints "ack <i>"
// after each commit; with --backup-every, takes a backup after every M
// writes. The kill tests murder it at random moments and then check that
// every acknowledged key survived.
//
// store-stress --data-dir DIR --get KEY    (or --file FILE --get KEY)
// Prints the committed value of KEY without opening the store for writing
// ("missing" when absent; "unhealthy: <why>" and exit 1 when the file is
// not a healthy store). For shell tests of other programs' saves.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/AppOptions.h"
#include "engine/store/FolderLock.h"
#include "engine/store/PrefStore.h"

namespace {
bool ParseCount(const char* s, long& out) {
    auto r = std::from_chars(s, s + std::strlen(s), out);
    return r.ec == std::errc() && !*r.ptr && out >= 0;
}

int Get(const std::string& file, const std::string& key) {
    std::string why;
    auto rows = eng::PrefStore::ReadFile(file, &why);
    if (!rows) {
        std::printf("unhealthy: %s\n", why.c_str());
        return 1;
    }
    auto it = rows->find(key);
    if (it == rows->end()) {
        std::printf("missing\n");
    } else if (auto* i = std::get_if<std::int64_t>(&it->second)) {
        std::printf("%lld\n", static_cast<long long>(*i));
    } else if (auto* d = std::get_if<double>(&it->second)) {
        std::printf("%.17g\n", *d);
    } else {
        std::printf("%s\n", std::get<std::string>(it->second).c_str());
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string dir, get, file;
    long count = -1, backupEvery = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--data-dir") && i + 1 < argc) {
            dir = argv[++i];
        } else if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
            if (!ParseCount(argv[++i], count)) count = -1;
        } else if (!std::strcmp(argv[i], "--backup-every") && i + 1 < argc) {
            if (!ParseCount(argv[++i], backupEvery)) count = -1;
        } else if (!std::strcmp(argv[i], "--file") && i + 1 < argc) {
            file = argv[++i];
        } else if (!std::strcmp(argv[i], "--get") && i + 1 < argc) {
            get = argv[++i];
        } else {
            std::fprintf(stderr, "store-stress: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (!get.empty() && (!dir.empty() || !file.empty()))
        return Get(file.empty() ? dir + "/prefs.sqlite3" : file, get);
    if (dir.empty() || count < 0) {
        std::fprintf(stderr,
                     "usage: store-stress --data-dir DIR --count N [--backup-every M] | "
                     "(--data-dir DIR | --file FILE) --get KEY\n");
        return 2;
    }
    if (auto e = eng::PrepareDataDir(dir)) {
        std::fprintf(stderr, "store-stress: %s\n", e->c_str());
        return 2;
    }
    eng::FolderLock lock;
    std::string why;
    if (eng::FolderLock::Acquire(dir, lock, &why) != eng::FolderLock::Outcome::Locked) {
        std::fprintf(stderr, "store-stress: %s\n", why.c_str());
        return 2;
    }
    eng::PrefStore::Options o;
    o.path = dir + "/prefs.sqlite3";
    auto opened = eng::PrefStore::Open(o);
    if (!opened) {
        std::fprintf(stderr, "store-stress: %s\n", opened.error().c_str());
        return 2;
    }
    std::unique_ptr<eng::PrefStore> store = std::move(*opened);
    // Continue after what an earlier (killed) run acknowledged.
    long start = 0;
    while (store->HasKey("k" + std::to_string(start))) ++start;
    for (long i = start; i < start + count; ++i) {
        store->SetInt("k" + std::to_string(i), static_cast<int>(i));
        if (!store->Commit()) return 1;
        std::printf("ack %ld\n", i);
        std::fflush(stdout);
        if (backupEvery > 0 && (i + 1) % backupEvery == 0) store->Backup();
    }
    return 0;
}
