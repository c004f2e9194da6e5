// cowbell: the game.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/GameOptions.h"
#include "core/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/AppOptions.h"
#include "launch/GameIdentity.h"
#include "launch/Launch.h"

int main(int argc, char** argv) {
    GameOptions game;
    const std::vector<eng::ProgramOption> own = {
        {"--ads",
         [&game](const std::string& v) -> std::optional<std::string> {
             if (v != "never" && v != "always" && v != "flaky")
                 return "bad value for --ads (never, always or flaky): " + v;
             game.ads = v;
             return std::nullopt;
         }},
        // Replays the same draws (the flying bonus's offers among them) in scripted runs.
        {"--seed", [](const std::string& v) -> std::optional<std::string> {
             char* end = nullptr;
             const unsigned long n = std::strtoul(v.c_str(), &end, 10);
             if (v.empty() || *end != '\0' || n > 0xFFFFFFFFul)
                 return "bad value for --seed (a whole number): " + v;
             Random::Seed(static_cast<std::uint32_t>(n));
             return std::nullopt;
         }}};
    eng::AppOptions options;
    if (auto error = eng::ParseAppOptions(argc - 1, argv + 1, options, own)) {
        std::fprintf(stderr, "cowbell: %s\n", error->c_str());
        return 2;
    }
    auto app = std::make_unique<eng::App>(GameIdentity(), options);
    if (auto error = app->Init()) {
        // It may quote the data folder's name, newlines and all.
        std::fprintf(stderr, "cowbell: %s\n", eng::OneLine(*error).c_str());
        return 2;
    }
    app->engine().Emplace<GameOptions>(game);
    RegisterGameScenes(app->engine());
    const int code = app->Run("Main");
#ifdef __EMSCRIPTEN__
    // The page runs the frames from here on, for as long as it is open.
    app.release();
#endif
    return code;
}
