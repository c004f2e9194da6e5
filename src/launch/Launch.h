#pragma once
// The start-up component: the only entry into the game's logic and its
// single per-frame driver. Lives on the first root of the first scene.

#include "core/GameState.h"
#include "core/Singleton.h"

class Launch : public SingletonMonoBehavior<Launch> {
    ENG_COMPONENT(Launch)

    void InitClient();
    void InitLogic();
    void SaveData();

  protected:
    // Replaces the duplicate check of component singletons.
    void Awake() override;
    void Start() override { InitClient(); }
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;
};

// The windows of the main game state, in their order: the upgrade window,
// the top bar, the HUD. Entering Main at start-up opens them.
void OpenMainWindows();
// The windows a game state opens as it is entered: the loading screen, the
// three main windows, the battle screen (then the battle starts), the
// game-over screen.
void OpenStateWindows(GameState state);

// Registers the game's scene ("Main": one root holding Launch).
void RegisterGameScenes(eng::Engine& engine);
