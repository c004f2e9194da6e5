#pragma once
// Command line of the engine's programs. Unknown flags and missing values are
// refused here, before anything touches the disk. The engine knows its own
// flags; a program adds its own through ProgramOption.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Who the program is. The engine names nothing of its own: the program
// passes this in.
struct AppIdentity {
    std::string name;  // data folder's name under $XDG_DATA_HOME
    std::string windowTitle;
    std::string logFile;             // in the data folder; empty: no log file
    std::string dataDirVariable;     // overrides the data folder when set
    std::string contentDirVariable;  // overrides the content folder when set
};

struct AppOptions {
    bool headless = false;
    double seconds = -1.0;  // run this long, then quit; < 0: until asked to quit
    std::string dataDir;    // resolved by ResolveDataDir when empty
    int width = 450, height = 800;
    std::string screenshot;  // write a PNG of the frame after `after` seconds
    double after = 0.0;
    std::string script;     // pointer actions to replay
    std::string dumpTexts;  // at quit: "path<TAB>text" of every text shown, for tests
    bool gallery = false;
};

// A flag of the program's own, taking one value. `apply` returns an error
// text to refuse the value.
struct ProgramOption {
    std::string flag;
    std::function<std::optional<std::string>(const std::string& value)> apply;
};

// Parses argv (without argv[0]). Returns an error text on bad input; it is
// one line, whatever the offending value holds (see OneLine).
std::optional<std::string> ParseAppOptions(int argc, const char* const* argv, AppOptions& out,
                                           const std::vector<ProgramOption>& programOptions = {});

// `text` with newlines, tabs and other control characters written as \n, \t
// or \xHH, so that a message quoting user input stays on one line.
std::string OneLine(std::string_view text);

// --data-dir, else $<dataDirVariable>, else $XDG_DATA_HOME/<name>, else
// ~/.local/share/<name>.
std::string ResolveDataDir(const std::string& flag, const AppIdentity& identity);

// Creates the folder if needed and proves it writable. Error text on failure.
std::optional<std::string> PrepareDataDir(const std::string& dir);

}  // namespace eng
