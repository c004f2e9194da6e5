#pragma once
// The level loader: restores its two counters and loads the current world
// once at start-up.

#include <map>
#include <string_view>

#include "core/BroadcastCallBack.h"
#include "core/Singleton.h"
#include "economy/LevelInfo.h"
#include "engine/core/Object.h"
#include "engine/scene/Node.h"

class LevelMgr : public Singleton<LevelMgr> {
  public:
    static constexpr std::string_view LEVEL = "LEVEL";
    static constexpr std::string_view LOG_LEVEL = "LogLevel";
    static constexpr int MAX_LEVEL = 3;

    int Level() const { return m_level; }
    // Past MAX_LEVEL the count starts again at 1.
    void SetLevel(int value);
    int LogLevel() const { return m_log_level; }
    void SetLogLevel(int value);
    LevelInfo* CurLevelInfo() const { return curLevelInfo; }

    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void m_Start();
    void LoadLevel();
    void OnReplay(ObjArray& objs);

    eng::Handle<eng::Node> EnvTF;

  private:
    LevelInfo* curLevelInfo = nullptr;
    std::map<int, eng::Handle<eng::Node>> levelPrefabDic;
    int m_level = 1;
    int m_log_level = 1;
};
