#pragma once
// Command line of the game's programs. Unknown flags and missing values are
// refused here, before anything touches the disk.

#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
    bool headless = false;
    double seconds = -1.0;        // run this long, then quit; < 0: until asked to quit
    std::string dataDir;          // resolved by ResolveDataDir when empty
    int width = 450, height = 800;
    std::string screenshot;       // write a PNG of the frame after `after` seconds
    double after = 0.0;
    std::string script;           // pointer actions to replay
    bool gallery = false;
    std::string ads;              // never | always | flaky
    std::vector<std::string> rest;  // flags left to the program (none for the game)
};

// Parses argv (without argv[0]). Returns an error text on bad input.
std::optional<std::string> ParseAppOptions(int argc, const char* const* argv, AppOptions& out);

// --data-dir, else $COWBELL_DATA_DIR, else $XDG_DATA_HOME/cowbell, else ~/.local/share/cowbell.
std::string ResolveDataDir(const std::string& flag);

// Creates the folder if needed and proves it writable. Error text on failure.
std::optional<std::string> PrepareDataDir(const std::string& dir);

}  // namespace eng
