/*
 * Start-up goes through Init: it fetches the environment node, reads the two saved counters,
 * writes them back through their setters and then loads the current world. LoadLevel also
 * schedules the return from absence and the first guide check half a second later. OnReplay runs
 * that whole load again, delayed part included.
 */
#include "economy/LevelMgr.h"

#include "core/LocalSave.h"
#include "core/ToolMgr.h"
#include "data/ObjectPool.h"
#include "economy/OfflineMgr.h"
#include "engine/core/Engine.h"
#include "world/CameraFocusPort.h"
#include "world/GuideMgr.h"
#include "world/WorldMgr.h"

void LevelMgr::Init() {
    m_Start();
    SetLevel(LocalSave::GetInt(LEVEL, 1));
    SetLogLevel(LocalSave::GetInt(LOG_LEVEL, 1));
    LoadLevel();
}

void LevelMgr::m_Start() {
    eng::Node* env = ObjectPool::Instance().Get("Other", "Env", false);
    if (env) {
        // The node comes from a pool, so its pose is set here and not assumed; without a node
        // EnvTF ends up empty.
        env->SetPosition(glm::vec3(0.0f));
        env->SetEulerAngles(glm::vec3(0.0f));
    }
    EnvTF = env;
}

void LevelMgr::SetLevel(int value) {
    // A stored 4 becomes 1 and is saved as 1; 3 is kept.
    if (value > MAX_LEVEL) value = 1;
    m_level = value;
    LocalSave::SetInt(LEVEL, value);
}

void LevelMgr::SetLogLevel(int value) {
    m_log_level = value;
    LocalSave::SetInt(LOG_LEVEL, value);
}

void LevelMgr::LoadLevel() {
    WorldMgr& world = WorldMgr::Instance();
    world.LoadWorldData();
    world.LoadWorld(world.GetCurWorldIndex());
    if (ICameraPlacement* camera = eng::Engine::Get().Find<ICameraPlacement>())
        camera->InitCamera();
    // Once the first frames are shown: what was earned while away, then the
    // tutorial's first step.
    ToolMgr::DelayCallBack(
        [] {
            // OnPause does nothing until OfflineMgr::Init has run, so that has to happen within
            // this delay.
            OfflineMgr::Instance().OnPause(false);
            GuideMgr::Instance().GuideCheck(GuideType::FirstUnlock);
        },
        0.5f);
}

void LevelMgr::OnReplay(ObjArray&) {
    LoadLevel();
}
