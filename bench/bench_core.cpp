// Costs of the game's spine: the message bus, store writes, an empty frame.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefStore.h"
#include "support/TempDir.h"

namespace {

// Times a broadcast beside a plain member call, a store write with its commit beside bare SQLite,
// and an engine frame with nothing in it. Sink counts the calls it receives, so each handler has
// an effect that can be read after the loop. The message and store benchmarks work through shared
// state, so both end with ISingleton::ResetAll; in the message case that comes while the bound
// sinks still exist.
struct Sink {
    long hits = 0;
    void OnMsg(ObjArray&) { ++hits; }
    void Direct() { ++hits; }
};

void BM_SendMsg(benchmark::State& state) {
    std::vector<Sink> sinks(state.range(0));
    // Each callback is bound to a sink's address, so the vector gets its full size first and must
    // not grow afterwards.
    for (auto& s : sinks)
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Bind<&Sink::OnMsg>(&s));
    for (auto _ : state) Send::SendMsg(SendType::GoldChange);
    for (auto& s : sinks) benchmark::DoNotOptimize(s.hits);
    ISingleton::ResetAll();
}
BENCHMARK(BM_SendMsg)->Arg(0)->Arg(1)->Arg(8);

void BM_DirectCall(benchmark::State& state) {
    Sink s;
    // The volatile pointer is read again on every pass, which stops the compiler from folding the
    // loop into one addition.
    Sink* volatile p = &s;
    for (auto _ : state) p->Direct();
    benchmark::DoNotOptimize(s.hits);
}
BENCHMARK(BM_DirectCall);

// LocalSave.SetInt followed by the end-of-frame commit, on a durable file.
void BM_LocalSaveSetIntAndCommit(benchmark::State& state) {
    TempDir dir;
    eng::Engine engine;
    eng::PrefStore::Options o;
    o.path = dir / "prefs.sqlite3";
    std::shared_ptr<eng::PrefStore> store = *eng::PrefStore::Open(o);
    engine.Adopt(store);
    int i = 0;
    for (auto _ : state) {
        // The number rises before each write, so no commit repeats the value before it.
        LocalSave::SetInt("Task_111_World0_Level", ++i);
        store->Commit();
    }
    ISingleton::ResetAll();
}
BENCHMARK(BM_LocalSaveSetIntAndCommit);

// The same write straight through a prepared SQLite upsert in one transaction.
void BM_RawSqliteUpsert(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir / "raw.sqlite3").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs VALUES(?1, 1, ?2) ON CONFLICT(key) DO UPDATE SET "
                       "value = excluded.value",
                       -1, &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_text(st, 1, "Task_111_World0_Level", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 2, ++i);
        sqlite3_step(st);
        // SQLite refuses new bindings on a stepped statement until it is reset.
        sqlite3_reset(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // sqlite3_close fails while a statement is still open, so this goes first.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsert);

void BM_EmptyHeadlessFrame(benchmark::State& state) {
    auto clock = std::make_shared<eng::ManualClock>();
    eng::Engine engine({clock, nullptr});
    for (auto _ : state) {
        clock->Advance(1.0 / 60);
        engine.Frame();
    }
}
BENCHMARK(BM_EmptyHeadlessFrame);

}  // namespace
