#pragma once
// Plays the short pooled effects the bus asks for (the upgrade burst at a
// scene, a floating amount) and the sounds that go with purchases and
// rewards, so that no model or window has to know about either.

#include <string_view>

#include "core/BroadcastCallBack.h"
#include "core/Send.h"
#include "core/Singleton.h"

class FxMgr : public Singleton<FxMgr> {
  public:
    // Pooled effects: folder and names under "Prefab/".
    static constexpr std::string_view FX_FOLDER = "Particle";
    static constexpr std::string_view FX_LEVEL_UP = "LevelUp";
    static constexpr std::string_view FX_COIN_COUNT = "coinCount";
    static constexpr std::string_view FX_COIN_COUNT_TEXT = "Text (TMP)";
    static constexpr std::string_view FX_COIN_COUNT_STATE = "Show";
    // Seconds an effect stays out before it goes back to the pool.
    static constexpr float FX_LIFE_TIME = 2.0f;

    // Sounds under "Sound/".
    static constexpr std::string_view SOUND_UPGRADE = "upgrade";
    static constexpr std::string_view SOUND_LEVEL_UP = "levelup";
    static constexpr std::string_view SOUND_REWARD = "reward";
    static constexpr std::string_view SOUND_COIN = "coin";
    static constexpr std::string_view SOUND_CLICK = "click";

    void Init() { InitMsg(); }
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg() { msgs_.Clear(); }

    // [0] FxType, [1] world position.
    void OnFxPlay(ObjArray& objs);
    // [0] double amount, [1] world position.
    void OnFlyText(ObjArray& objs);

    // Sounds: a task's first level, coins granted, a boost started.
    void OnTaskUnlocked(ObjArray& objs);
    void OnShowFlyEffect(ObjArray& objs);
    void OnRewardStarted(ObjArray& objs);

    static void PlaySound(std::string_view name);

  private:
    MsgConnections msgs_;
    // A first level is also a purchase: the bigger sound stands for both.
    long levelUpFrame_ = -1;
};
