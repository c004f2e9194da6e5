#pragma once
// Checks the shipped tables the way the game loads them and reports every
// problem a player would run into: cells the loader complains about, broken
// precondition chains, tasks that can never unlock, the fixed task ids
// whose meaning the game relies on (tutorial, equipment, opponents), and
// prize wheel segments that could never be drawn or pay nothing.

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
};
