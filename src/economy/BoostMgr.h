#pragma once
// Schedules the flying reward (once a minute of real time while none is on
// screen) and keeps the boost model: the item backpack, one wall-clock timer
// per boost type and the total multiplier of the running ones.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Send.h"
#include "core/Singleton.h"
#include "economy/BoostInfo.h"
#include "economy/BoostTimer.h"
#include "economy/BoostType.h"
#include "engine/time/PeriodicTimer.h"

class BoostMgr : public Singleton<BoostMgr> {
  public:
    static constexpr float MAX_SHOW_FLY_TIME = 60.0f;

    void Init();
    void InitList();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    // Once per frame, before the world's step.
    void Update();
    void UpdateFlyTime();

    void OnHideFlyReward(ObjArray& objs);
    void OnSaveGame(ObjArray& objs);

    void AddBoost(int index, bool use, bool showTip);
    void AddTime(BoostType type, std::int64_t time);
    BoostTimer* GetTimer(BoostType type);
    BoostInfo* GetInfo(int index);

    float GetTotalMul() const { return TotalMul() > 0 ? TotalMul() : 1.0f; }
    void SetTotalMul();
    // "x7" while boosts run, nothing otherwise.
    std::optional<std::string> GetBoostMulDes() const;
    // Seconds left (as of the last start or save) per multiple, shortest
    // first. Timers sharing a multiple run side by side, so that multiple
    // lasts as long as the longest of them: the longest remainder is kept.
    std::vector<std::pair<float, std::int64_t>> GetUseTimeDic() const;

    bool IsShowFly() const { return isShowFly_; }
    void SetIsShowFly(bool value) { isShowFly_ = value; }
    float TotalMul() const { return totalMul_; }

    std::vector<BoostInfo> infoList;
    std::vector<BoostTimer> timerList;
    // Real seconds: the speed boost must not bring flying rewards sooner.
    eng::PeriodicTimer curShowFlyTime{std::chrono::duration<float>(MAX_SHOW_FLY_TIME),
                                      eng::TimeBase::Real, eng::Overrun::Drop};

  private:
    bool isShowFly_ = false;
    float totalMul_ = 0.0f;
    MsgConnections msgs_;
};
