#pragma once
// The real start-up on the shipped content, headless, on a manual clock, with
// its store in a fresh folder: what every benchmark of a whole game frame runs.

#include <functional>
#include <memory>

#include "core/Singleton.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppContext.h"
#include "engine/store/PrefStore.h"
#include "launch/Launch.h"
#include "support/TempDir.h"
#include "world/WorldMgr.h"

class BenchGame {
  public:
    // `durable`: the store syncs as the game's own does. `beforeBoot` may
    // write the save the game then starts from.
    explicit BenchGame(bool durable = false, const std::function<void()>& beforeBoot = {}) {
        clock_ = std::make_shared<eng::ManualClock>();
        engine_ = std::make_unique<eng::Engine>(
            eng::EngineConfig{clock_, std::make_shared<eng::ManualWallClock>()});
        eng::PrefStore::Options o;
        o.path = dir_ / "prefs.sqlite3";
        o.durable = durable;
        o.takeBackup = false;
        store_ = *eng::PrefStore::Open(o);
        engine_->Adopt(store_);
        engine_->AddSystem(eng::Phase::Commit, [s = store_] { s->Commit(); });
        engine_->Emplace<eng::AppContext>(eng::AppContext{dir_.path(), {}});
        if (beforeBoot) beforeBoot();
        RegisterGameScenes(*engine_);
        engine_->scenes().LoadScene("Main");
        Frame();
    }
    ~BenchGame() {
        engine_->SendQuit();
        eng::FlushDestroyed();
        store_->Commit();
        engine_.reset();
        ISingleton::ResetAll();
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    void Frame() {
        clock_->Advance(1.0 / 60);
        engine_->Frame();
    }
    eng::PrefStore& store() { return *store_; }
    eng::Engine& engine() { return *engine_; }
    WorldInfo& world() { return *WorldMgr::Instance().GetCurWorldInfo(); }

  private:
    TempDir dir_;
    std::shared_ptr<eng::ManualClock> clock_;
    std::unique_ptr<eng::Engine> engine_;
    std::shared_ptr<eng::PrefStore> store_;
};
