/*
 * Declares the shared entry point that passes through the Loading state while a scene is loaded,
 * either within the call or by a routine.
 */
#pragma once
// Scene loading, synchronous or across frames with LoadingProgress messages.

#include <string>

#include "core/GameState.h"
#include "core/Singleton.h"
#include "engine/time/Routine.h"

class LoadSceneMgr : public Singleton<LoadSceneMgr> {
  public:
    void Init() {}
    void Clear() {}
    void LoadScene(const std::string& sceneName, GameState nextState, bool syn);
    void LoadSceneSyn(const std::string& sceneName, GameState nextState);
    eng::Routine LoadSceneAsyn(std::string sceneName, GameState nextState);
};
