#pragma once
// The booted game on a real-time footing: every frame advances the wall
// clock by the same real seconds, as on a device. Records the bus messages
// the boost and offline code sends.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "data/D2TableMgr.h"
#include "data/RefBoost.h"
#include "engine/time/Time.h"
#include "support/GameFixture.h"

class RealTimeGame : public GameFixture {
  protected:
    struct Msg {
        SendType type;
        double at;  // real seconds since boot
        ObjArray args;
    };

    void TearDown() override {
        GameFixture::TearDown();
        RefBoost::cacheMap.clear();
    }

    // Boost rows "Index\tBoostType\tMultiple\tTime\tIconStr"; start-up never
    // loads this table, so a test that wants one loads it before booting.
    static void BoostTable(const std::string& rows) {
        RefBoost::cacheMap.clear();
        const std::string text = "boosts\nIndex\tBoostType\tMultiple\tTime\tIconStr\n" + rows;
        D2TableMgr::LoadByTable(RefBoost::cacheMap,
                                D2TableMgr::LoadTableByText("boost", text, 2, 3));
    }

    void BootAndListen() {
        Boot();
        wallBase_ = wall().UnixMicros();
        real_ = 0.0;
        msgs.clear();
        Listen<SendType::ShowFlyReward, SendType::HideFlyReward, SendType::BoostTime,
               SendType::TotalBoostMulChange, SendType::BoostBackpackChange,
               SendType::ShowFlyEffect>();
    }

    // Real seconds at `dt` per frame; the wall clock keeps pace.
    void Real(double seconds, double dt = kStep) {
        const double end = real_ + seconds - 1e-9;
        while (real_ < end) {
            real_ += dt;
            wall().Set(wallBase_ + std::llround(real_ * 1e6));
            Frames(1, dt);
        }
    }
    // Time passing outside the game (closed, or the clock changed by hand).
    void WallJump(double seconds) {
        wallBase_ += std::llround(seconds * 1e6);
        wall().Set(wallBase_ + std::llround(real_ * 1e6));
    }

    static std::int64_t Now() { return TimeMgr::GetTimeStamp(true); }
    std::string Stored(const std::string& key) { return LocalSave::GetString(key, "<none>"); }

    int Count(SendType type) const {
        int n = 0;
        for (const auto& m : msgs) n += m.type == type;
        return n;
    }
    std::vector<const Msg*> Of(SendType type) const {
        std::vector<const Msg*> out;
        for (const auto& m : msgs)
            if (m.type == type) out.push_back(&m);
        return out;
    }

    std::vector<Msg> msgs;
    double real_ = 0.0;

  private:
    template <SendType... Types>
    void Listen() {
        (Send::RegisterMsg(Types, BroadcastCallBack::Bind<&RealTimeGame::On<Types>>(this)), ...);
    }
    template <SendType T>
    void On(ObjArray& args) {
        msgs.push_back({T, real_, args});
    }

    std::int64_t wallBase_ = 0;
};
