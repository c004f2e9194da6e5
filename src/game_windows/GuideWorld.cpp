#include "game_windows/GuideMgr.h"

// The readers come from the economy and world managers; until a reader is
// filled, its conditions stay false.
GuideWorld GuideWorld::FromGame() {
    return {};
}
