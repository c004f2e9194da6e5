// cowbell: the game.
#include <cstdio>

#include "launch/Launch.h"
#include "engine/platform/App.h"

int main(int argc, char** argv) {
    eng::AppOptions options;
    if (auto error = eng::ParseAppOptions(argc - 1, argv + 1, options)) {
        std::fprintf(stderr, "cowbell: %s\n", error->c_str());
        return 2;
    }
    eng::App app(options);
    if (auto error = app.Init()) {
        std::fprintf(stderr, "cowbell: %s\n", error->c_str());
        return 2;
    }
    RegisterGameScenes(app.engine());
    return app.Run("Main");
}
