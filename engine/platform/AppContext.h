#pragma once
// What the program was started with, as an engine service: the data folder
// (for files other than the store, such as the analytics log) and the
// command line. The App registers it; test fixtures register their own.

#include <string>

#include "engine/platform/AppOptions.h"

namespace eng {

struct AppContext {
    std::string dataDir;
    AppOptions options;
};

}  // namespace eng
