/*
 * Ties the shared scene model to the Home upgrade type, adding nothing else.
 */
#pragma once

#include "world/BaseSceneInfo.h"

class HomeSceneInfo : public BaseSceneInfo {
  public:
    HomeSceneInfo() : BaseSceneInfo(UpgradeType::Home) {}
};
