#pragma once
// `cowbell --export-save FILE` and `cowbell --import-save FILE`: the save
// moved in and out without a window or the game, under the data folder's
// lock like any run.

#include <string>

#include "engine/platform/AppOptions.h"

// One of the two paths is set. Returns the exit code: 0 done, 1 a refused
// code or file, 2 no data folder or store. Messages are one line.
int RunSaveCommand(const eng::AppIdentity& identity, const eng::AppOptions& options,
                   const std::string& exportTo, const std::string& importFrom);
