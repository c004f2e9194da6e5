/*
 * Moves the item under its parent when both are given, and counts the level as cleared from
 * construction on.
 */
#include "economy/LevelInfo.h"

#include "engine/scene/Node.h"

LevelInfo::LevelInfo(eng::Node* item, eng::Node* parent) : itemGO_(item) {
    if (item && parent) item->SetParent(parent);
    IsSucceed = true;
}
