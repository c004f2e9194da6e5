/*
 * Switches to the Loading state, loads a scene by name, then switches to the state the caller
 * asked for. The blocking path does this within the call, while the other hands a routine to
 * CoDelegator.
 */
#include "core/LoadSceneMgr.h"

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn)
        LoadSceneSyn(sceneName, nextState);
    else
        CoDelegator::Coroutine(LoadSceneAsyn(sceneName, nextState));
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
    if (!eng::Engine::Get().scenes().LoadScene(sceneName))
        eng::Log::Error("Scene '" + sceneName + "' couldn't be loaded");
    GameStateMgr::Instance().SwitchState(nextState);
}

// The name is taken by value because the routine outlives the caller's string across frames.
eng::Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
    auto op = eng::Engine::Get().scenes().LoadSceneAsync(sceneName);
    if (!op) {
        eng::Log::Error("Scene '" + sceneName + "' couldn't be loaded");
        co_return;
    }
    // Progress goes out once per frame while below 1; reaching 1 ends the loop without a message.
    while (op->progress() < 1.0f) {
        Send::SendMsg(SendType::LoadingProgress, ObjArray{op->progress()});
        co_await eng::NextFrame{};
    }
    GameStateMgr::Instance().SwitchState(nextState);
}
