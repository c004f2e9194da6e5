#pragma once
// Checks the shipped tables the way the game loads them and reports every
// problem a player would run into: cells the loader complains about, broken
// precondition chains, tasks that can never unlock, the fixed task ids
// whose meaning the game relies on (tutorial, equipment, opponents), and
// prize wheel segments that could never be drawn or pay nothing, and
// achievements that could never be reached or have no name to show.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ContentProblem {
    std::string table;  // "task"
    int line = 0;       // line in the table file, 0 when the problem is the table's
    std::string reason;
    std::string ToString() const;  // "refdata/task.txt:12: reason"
};

class ContentCheck {
  public:
    // Loads the start-up tables (RefDataMgr::InitBasic) from the current
    // content folder and checks them. The caches stay loaded.
    static std::vector<ContentProblem> Run();

    // Checks the text of one asset; returns why the game would not take it.
    using AssetReader = std::function<std::optional<std::string>(const std::string& text)>;

    // Reads every JSON asset under the content folder as the game reads it:
    // windows and prefabs through the prefab loader, with every sprite,
    // prefab and controller path they name (inside content/, and there);
    // animation controllers; sprite borders; and the assets in `readers`
    // (keyed by asset path, e.g. "config/ads") whose reader lives in a layer
    // above this one. A JSON asset no reader knows is a problem too. Expects
    // the caller to have registered the components. One line per problem:
    // "Prefab/UI/X.json: /children/0/components/1/sprite: ...".
    static std::vector<std::string> Assets(const std::map<std::string, AssetReader>& readers);
};
