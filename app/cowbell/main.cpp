// cowbell: the game.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/GameOptions.h"
#include "core/Random.h"
#include "core/SaveCode.h"
#include "core/Singleton.h"
#include "engine/log/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/AppOptions.h"
#include "launch/GameIdentity.h"
#include "launch/Launch.h"
#include "launch/SaveCommands.h"

int main(int argc, char** argv) {
    GameOptions game;
    std::string exportTo, importFrom;
    auto path = [](std::string& to, const char* flag) {
        return [&to, flag](const std::string& v) -> std::optional<std::string> {
            if (v.empty()) return std::string("empty value for ") + flag;
            to = v;
            return std::nullopt;
        };
    };
    const std::vector<eng::ProgramOption> own = {
        {"--export-save", path(exportTo, "--export-save")},
        {"--import-save", path(importFrom, "--import-save")},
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
    if (!exportTo.empty() && !importFrom.empty()) {
        std::fprintf(stderr, "cowbell: --export-save and --import-save go one at a time\n");
        return 2;
    }
    if (!exportTo.empty() || !importFrom.empty())
        return RunSaveCommand(GameIdentity(), options, exportTo, importFrom);
    // A save imported in the game takes over on a fresh start, in the same process.
    for (;;) {
        int code = 0;
        {
            auto app = std::make_unique<eng::App>(GameIdentity(), options);
            if (auto error = app->Init()) {
                // It may quote the data folder's name, newlines and all.
                std::fprintf(stderr, "cowbell: %s\n", eng::OneLine(*error).c_str());
                return 2;
            }
            if (auto refused = SaveCode::ApplyPending(app->store(), app->dataDir()))
                eng::Log::Error("The imported save was not loaded: " + *refused);
            // One the store refused waits for the next start, not for a loop of restarts.
            [[maybe_unused]] const bool leftOver = SaveCode::HasPendingImport(app->dataDir());
            app->engine().Emplace<GameOptions>(game);
            RegisterGameScenes(app->engine());
            code = app->Run("Main");
#ifdef __EMSCRIPTEN__
            // The page runs the frames from here on, for as long as it is open;
            // an import waits for the page's next load.
            app.release();
            return code;
#else
            // A scripted run would replay its taps on the new save: it ends, and the
            // next start loads the import.
            const bool automated = !options.script.empty() || !options.screenshot.empty();
            if (code != 0 || leftOver || automated || !SaveCode::HasPendingImport(app->dataDir()))
                return code;
#endif
        }
        ISingleton::ResetAll();
    }
}
