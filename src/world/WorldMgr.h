#pragma once
// Loads the current world and runs the idle economy: the income tick, the
// two timed ad rewards (double income and the speed boost, on real time)
// and the world operations the upgrade window asks for over the bus.

#include <chrono>
#include <memory>
#include <string_view>

#include "core/Send.h"
#include "core/Singleton.h"
#include "engine/time/PeriodicTimer.h"
#include "world/SceneViewPort.h"
#include "world/WorldInfo.h"

class WorldMgr : public Singleton<WorldMgr> {
  public:
    static constexpr int WORLD_COUNT = 1;
    static constexpr std::string_view CUR_SELECT_WORLD = "CurSelectWorld";
    static constexpr float MAX_CLICK_SPEED_UP_TIME = 1.0f;
    static constexpr float MAX_BOOST_TIME = 180.0f;
    static constexpr float MAX_INCOME_TIME = 180.0f;

    ~WorldMgr() override;

    void Init() { InitMsg(); }
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();

    void LoadWorldData();
    void LoadWorld(int worldIndex);
    int GetCurWorldIndex() const { return 0; }
    void m_Update();

    // Counts world loads: whoever keeps tasks of an earlier load (the upgrade
    // lists) knows to let them go.
    int WorldLoadCount() const { return worldLoadCount_; }
    WorldInfo* GetCurWorldInfo() const { return worldInfo.get(); }
    WorldInfo* CurWorldInfo() const { return worldInfo.get(); }
    IWorldView* CurWorldView() const { return curWorldView.get(); }
    double PerSecondIncome() const { return worldInfo ? worldInfo->PerSecondIncome : 0.0; }
    int GetRinne() const { return logWorldIndex; }
    double FlyGold() const { return PerSecondIncome() * 300; }
    float GetDoubleIncomeTime() const { return doubleIncomeTime.remaining().count(); }
    float GetBoostTime() const { return boostTime.remaining().count(); }

    int LogWorldIndex() const { return logWorldIndex; }
    void SetLogWorldIndex(int index);
    float SpeedUpMul() const { return speedUpMul; }
    // Drives the engine's global time scale.
    void SetSpeedUpMul(float value);
    void RefreshSpeedMul() { SetSpeedUpMul(clickMul * boostMul); }

    bool ClickSpeedUpOpen() const { return clickSpeedUpOpen_; }
    bool BoostOpen() const { return boostOpen_; }
    bool DoubleIncomeOpen() const { return doubleIncomeOpen_; }

    // Hooks of the view layer (the model never names its view classes).
    void SetWorldViewFactory(WorldViewFactory factory) { viewFactory_ = std::move(factory); }
    void SetUnlockPrompt(ISceneUnlockPrompt* prompt) { unlockPrompt_ = prompt; }
    ISceneUnlockPrompt* UnlockPrompt() const { return unlockPrompt_; }

    // Bus handlers.
    void OnSelectScene(ObjArray& objs);
    void OnToNextWorld(ObjArray& objs);
    void OnSelectAction(ObjArray& objs);
    void OnSetActionScene(ObjArray& objs);
    void OnSetSelectUpgrade(ObjArray& objs);
    void OnRefreshSceneLevel(ObjArray& objs);
    void OnOpenClickSpeedUp(ObjArray& objs);
    void OnOpenBoost(ObjArray& objs);
    void OnOpenDoubleIncome(ObjArray& objs);
    void OnSetPlayerIndex(ObjArray& objs);

  private:
    void UpdateBoost();
    void UpdateDoubleIncome();
    void UpdateClickBoost();

    std::unique_ptr<IWorldView> curWorldView;
    std::unique_ptr<WorldInfo> worldInfo;
    int logWorldIndex = 0;
    int worldLoadCount_ = 0;
    float speedUpMul = 1.0f;
    using Seconds = std::chrono::duration<float>;
    bool clickSpeedUpOpen_ = false;
    eng::PeriodicTimer clickSpeedUpTime{Seconds(MAX_CLICK_SPEED_UP_TIME), eng::TimeBase::Game,
                                        eng::Overrun::Drop};
    float clickMul = 1.0f;
    float boostMul = 1.0f;
    bool boostOpen_ = false;
    bool doubleIncomeOpen_ = false;
    // The rewards last real seconds: the speed boost must not shorten itself.
    eng::PeriodicTimer boostTime{Seconds(MAX_BOOST_TIME), eng::TimeBase::Real, eng::Overrun::Drop};
    eng::PeriodicTimer doubleIncomeTime{Seconds(MAX_INCOME_TIME), eng::TimeBase::Real,
                                        eng::Overrun::Drop};
    eng::PeriodicTimer checkSpeedTime{std::chrono::seconds(1), eng::TimeBase::Game,
                                      eng::Overrun::Drop};
    WorldViewFactory viewFactory_;
    ISceneUnlockPrompt* unlockPrompt_ = nullptr;
    MsgConnections msgs_;
};
