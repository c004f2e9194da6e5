#pragma once
// Who the game is, as its programs tell the engine: the engine names nothing
// of its own.

#include "engine/platform/AppOptions.h"

inline eng::AppIdentity GameIdentity() {
    eng::AppIdentity id;
    id.name = "cowbell";
    id.windowTitle = "Cowbell Gym";
    id.logFile = "cowbell.log";
    id.dataDirVariable = "COWBELL_DATA_DIR";
    id.contentDirVariable = "COWBELL_CONTENT_DIR";
    return id;
}
