#pragma once
// The game's table registry.

#include <functional>
#include <vector>

#include "data/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
  public:
    // The start-up tables, synchronously: units, world, task, tip gifts,
    // the translations, the prize wheel and the achievements. Each cache is emptied first, so a
    // second start-up in the same process sees exactly the files.
    void InitBasic();
    // Runs `loaders` one after another (none in this game).
    eng::Routine Init();

    std::vector<std::function<eng::Routine()>> loaders;
};
