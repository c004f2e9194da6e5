// store-stress --data-dir DIR --count N
// Sets the int key k<i> to i, one commit per write, and prints "ack <i>"
// after each commit. The kill test murders it at random moments and then
// checks that every acknowledged key survived.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/AppOptions.h"
#include "engine/store/PrefStore.h"

int main(int argc, char** argv) {
    std::string dir;
    long count = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--data-dir") && i + 1 < argc) {
            dir = argv[++i];
        } else if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
            const char* s = argv[++i];
            auto r = std::from_chars(s, s + std::strlen(s), count);
            if (r.ec != std::errc() || *r.ptr) count = -1;
        } else {
            std::fprintf(stderr, "store-stress: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (dir.empty() || count < 0) {
        std::fprintf(stderr, "usage: store-stress --data-dir DIR --count N\n");
        return 2;
    }
    if (auto e = eng::PrepareDataDir(dir)) {
        std::fprintf(stderr, "store-stress: %s\n", e->c_str());
        return 2;
    }
    eng::PrefStore::Options o;
    o.path = dir + "/prefs.sqlite3";
    auto opened = eng::PrefStore::Open(o);
    if (!opened) {
        std::fprintf(stderr, "store-stress: %s\n", opened.error().c_str());
        return 1;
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
    }
    return 0;
}
