// window-shot: the game with one window opened over the HUD, for screenshots
// of the windows no tap reaches on a fresh save (the rating prompt, the
// loading, battle, game-over and pause screens).
//
//   window-shot RateWindow --data-dir D --size 450x800 --screenshot S.png --after 1.8
//
// The window opens 1.2 s into the game, when the loading screen has faded.
// BattleWindow and GameOverWindow are opened by entering their game state.
#include <cstdio>
#include <string>

#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "engine/platform/App.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"
#include "launch/GameIdentity.h"
#include "launch/Launch.h"
#include "window_framework/WindowMgr.h"

namespace {

std::string g_window;

class ShotOpener : public eng::Component {
    ENG_COMPONENT(ShotOpener)

  protected:
    void Update() override {
        if (done_ || eng::Time::time() < 1.2f) return;
        done_ = true;
        if (g_window == "BattleWindow")
            GameStateMgr::Instance().SwitchState(GameState::Battle);
        else if (g_window == "GameOverWindow")
            GameStateMgr::Instance().SwitchState(GameState::GameOver);
        else
            WindowMgr::Instance().OpenWindow(g_window);
        // A load under way, rather than an empty bar.
        if (g_window == "LoadingWindow") Send::SendMsg(SendType::LoadingProgress, ObjArray{0.62f});
    }

  private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "window-shot: usage: window-shot WINDOW [cowbell options]\n");
        return 2;
    }
    g_window = argv[1];
    eng::AppOptions options;
    if (auto error = eng::ParseAppOptions(argc - 2, argv + 2, options, {})) {
        std::fprintf(stderr, "window-shot: %s\n", error->c_str());
        return 2;
    }
    eng::App app(GameIdentity(), options);
    if (auto error = app.Init()) {
        std::fprintf(stderr, "window-shot: %s\n", error->c_str());
        return 2;
    }
    RegisterGameScenes(app.engine());
    app.engine().scenes().RegisterScene("Shot", [](eng::Scene& scene) {
        scene.CreateRoot("Launch")->AddComponent<Launch>();
        scene.CreateRoot("ShotOpener")->AddComponent<ShotOpener>();
    });
    return app.Run("Shot");
}
