/*
 * Checks the switch between clip-driven and loose: StartDoll frees the bodies first and stops the
 * animator later, while DollOff and disabling both restore the pose.
 */
#include "presentation/DollProxy.h"

#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "engine/assets/Prefab.h"
#include "launch/GameComponents.h"
#include "support/TweenFixture.h"

namespace {

// The shipped training dummy, placed in a scene.
class Dummy : public EngineFixture {
  protected:
    // The game's components are registered before the prefab is instantiated, so that DollProxy
    // can be created from it. The scene then owns the copy, and the fixture keeps plain pointers
    // into it.
    void SetUp() override {
        RegisterGameComponents();
        auto copy = eng::Prefabs::Get().Instantiate("Prefab/Characters/Dummy");
        ASSERT_NE(copy, nullptr);
        root = scene().AddRoot(std::move(copy));
        doll = root->GetComponent<DollProxy>();
        ASSERT_NE(doll, nullptr);
        head = root->Find("Post/Head");
    }
    void TearDown() override { ISingleton::ResetAll(); }
    eng::Node* root = nullptr;
    eng::Node* head = nullptr;
    DollProxy* doll = nullptr;
};

TEST_F(Dummy, GoesLooseAfterItsClipLetsGoAndComesBackToItsPose) {
    ASSERT_EQ(doll->rigidbodies.size(), 3u);
    EXPECT_EQ(doll->joints.size(), 2u);
    EXPECT_EQ(doll->colliders.size(), 3u);
    for (auto& b : doll->rigidbodies) EXPECT_TRUE(b->isKinematic);
    const glm::vec3 rest = head->localPosition();

    doll->StartDoll();
    Frame(1.0 / 60);
    for (auto& b : doll->rigidbodies) EXPECT_FALSE(b->isKinematic);
    EXPECT_TRUE(doll->animator->enabled());
    // The animator outlives the freeing of the bodies: still on after one frame, off within
    // another 0.25 s.
    Run(0.25);
    EXPECT_FALSE(doll->animator->enabled());

    // Knocked about while loose.
    head->SetLocalPosition(rest + glm::vec3(1, -0.5f, 0));
    doll->rigidbodies[0]->velocity = {2, 0, 0};
    doll->DollOff();
    EXPECT_TRUE(doll->animator->enabled());
    EXPECT_EQ(head->localPosition(), rest);
    for (auto& b : doll->rigidbodies) {
        EXPECT_TRUE(b->isKinematic);
        EXPECT_EQ(b->velocity, glm::vec3(0.0f));
    }

    // Disabling resets the pose and bodies but leaves the controller alone.
    doll->StartDoll();
    // Long enough for the animator to be off already, so the last check shows that disabling does
    // not turn it back on as DollOff does.
    Run(0.3);
    head->SetLocalPosition(rest + glm::vec3(0, 2, 0));
    doll->SetEnabled(false);
    EXPECT_EQ(head->localPosition(), rest);
    EXPECT_TRUE(doll->rigidbodies[1]->isKinematic);
    EXPECT_FALSE(doll->animator->enabled());
}

}  // namespace
