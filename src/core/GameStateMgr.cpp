/*
 * Moves the game from one state to the next and tells the window layer through two optional
 * callbacks. The state fields change first, then window groups 0 to 4 are closed, then the new
 * state's windows are opened, so callbacks already see the new curState.
 */
#include "core/GameStateMgr.h"

#include "engine/log/Log.h"

std::string ToString(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Loading:
            return "Loading";
        case GameState::Main:
            return "Main";
        case GameState::Battle:
            return "Battle";
        case GameState::GameOver:
            return "GameOver";
    }
    return std::to_string(static_cast<int>(state));
}

void GameStateMgr::SwitchState(GameState state) {
    // The switch still runs in full, leaving preState equal to curState.
    if (curState == state) eng::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    if (closeGroupWindow)
        for (int g = 0; g <= 4; ++g) closeGroupWindow(g);
    switch (curState) {
        case GameState::None:
            break;
        case GameState::Loading:
        case GameState::Main:
        case GameState::Battle:
        case GameState::GameOver:
            if (openStateWindows) openStateWindows(curState);
            break;
        // Reached by a value cast from outside the enum; ToString then gives its number.
        default:
            eng::Log::Error("Undefined:" + ToString(curState));
    }
}
