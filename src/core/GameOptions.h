#pragma once
// The game's own command-line options (the engine parses only its own). The
// program registers them as an engine service; tests and the simulator run
// without it, on the defaults.

#include <string>

struct GameOptions {
    std::string ads;  // --ads never | always | flaky; empty: as configured
};
