// cowbell: the game.
#include <cstdio>

#include "core/GameOptions.h"
#include "engine/platform/App.h"
#include "engine/platform/AppOptions.h"
#include "launch/GameIdentity.h"
#include "launch/Launch.h"

int main(int argc, char** argv) {
    GameOptions game;
    const std::vector<eng::ProgramOption> own = {
        {"--ads", [&game](const std::string& v) -> std::optional<std::string> {
             if (v != "never" && v != "always" && v != "flaky")
                 return "bad value for --ads (never, always or flaky): " + v;
             game.ads = v;
             return std::nullopt;
         }}};
    eng::AppOptions options;
    if (auto error = eng::ParseAppOptions(argc - 1, argv + 1, options, own)) {
        std::fprintf(stderr, "cowbell: %s\n", error->c_str());
        return 2;
    }
    eng::App app(GameIdentity(), options);
    if (auto error = app.Init()) {
        // It may quote the data folder's name, newlines and all.
        std::fprintf(stderr, "cowbell: %s\n", eng::OneLine(*error).c_str());
        return 2;
    }
    app.engine().Emplace<GameOptions>(game);
    RegisterGameScenes(app.engine());
    return app.Run("Main");
}
