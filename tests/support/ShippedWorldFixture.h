#pragma once
// The real start-up with a copy of the shipped world asset to inspect or break.

#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/scene/Node.h"
#include "support/GameFixture.h"

class ShippedWorldFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        world = eng::Prefabs::Get().Instantiate("Prefab/World/World_0");
        ASSERT_NE(world, nullptr);
    }
    std::unique_ptr<eng::Node> world;
};
