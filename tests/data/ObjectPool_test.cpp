#include "data/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "support/GameFixture.h"

namespace {

class Pool : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        // Booting may already have set the pool up, so Init runs just when the pool has no node of
        // its own yet.
        if (!ObjectPool::Instance().PoolTrans()) ObjectPool::Instance().Init();
        parent = engine().scenes().active().CreateRoot("holder");
        // Moved off the origin so that local and world positions differ in the tests.
        parent->SetLocalPosition({10, 0, 0});
    }
    ObjectPool& pool() { return ObjectPool::Instance(); }
    eng::Node* parent = nullptr;
};

TEST_F(Pool, NewInstancesShareOneTemplateAndCarryTheCloneName) {
    // Start-up has already pooled the world and its surroundings.
    const size_t templates = pool().GODic.size();
    eng::Node* a = pool().Get("Particle", "FxFly", parent, false);
    eng::Node* b = pool().Get("Particle", "FxFly", parent, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "FxFly(Clone)");
    EXPECT_EQ(b->parent(), parent);
    EXPECT_NE(a->Find("imgIcon"), nullptr);
    EXPECT_EQ(pool().GODic.size(), templates + 1);
    EXPECT_TRUE(a->activeInHierarchy());
}

TEST_F(Pool, RecycledInstancesComeBackOldestFirstAndKeepTheirPlace) {
    eng::Node* a = pool().Get("Particle", "FxFly", parent, false);
    eng::Node* b = pool().Get("Particle", "FxFly", parent, false);
    a->SetLocalPosition({1, 2, 3});  // world (11, 2, 3)
    pool().Recycle(a, false);
    EXPECT_EQ(a->parent(), parent);  // no reset: stays where it was, inactive
    EXPECT_FALSE(a->activeSelf());
    pool().Recycle(b, true);
    EXPECT_EQ(b->parent(), pool().PoolTrans());

    eng::Node* elsewhere = engine().scenes().active().CreateRoot("elsewhere");
    // a was recycled before b and so comes back first, even though it stayed under its old parent
    // while idle.
    eng::Node* first = pool().Get("Particle", "FxFly", elsewhere, false);
    EXPECT_EQ(first, a);
    EXPECT_EQ(first->parent(), elsewhere);
    // Local x 1 under a holder at 10 is world x 11, and without a reset the move to the new parent
    // keeps that.
    EXPECT_FLOAT_EQ(first->position().x, 11.0f);  // world position kept
    eng::Node* second = pool().Get("Particle", "FxFly", elsewhere, true);
    EXPECT_EQ(second, b);
    EXPECT_EQ(second->localPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(second->activeSelf());
}

TEST_F(Pool, AnIdleInstanceDestroyedElsewhereIsNotHandedOut) {
    eng::Node* a = pool().Get("Particle", "FxFly", parent, false);
    pool().Recycle(a, false);
    pool().Recycle(a, false);  // twice: the pool does not check
    eng::DestroyNow(a);
    // The double recycle left two entries for the dead node, and Get must pass over both before it
    // makes a new copy.
    eng::Node* fresh = pool().Get("Particle", "FxFly", parent, false);
    ASSERT_NE(fresh, nullptr);
    // Checked by IsAlive and not by comparing with a, since a new node may be given the memory of
    // the destroyed one.
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_EQ(fresh->name(), "FxFly(Clone)");
}

TEST_F(Pool, ADroppedTemplateLoadsAgainForTheNextNewInstance) {
    // Start-up keeps the world it made, not its template.
    EXPECT_FALSE(pool().GODic.contains("World_0"));
    EXPECT_FALSE(eng::Prefabs::Get().Forget("Prefab/World/World_0"));
    eng::Node* a = pool().Get("Particle", "FxFly", parent, false);
    pool().DropTemplate("Particle", "FxFly");
    EXPECT_FALSE(pool().GODic.contains("FxFly"));
    EXPECT_FALSE(eng::Prefabs::Get().Forget("Prefab/Particle/FxFly"));
    eng::Node* b = pool().Get("Particle", "FxFly", parent, false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(b->Find("imgIcon"), nullptr);
    EXPECT_TRUE(pool().GODic.contains("FxFly"));
    // An idle instance is still handed out without a template.
    pool().Recycle(b, false);
    pool().DropTemplate("Particle", "FxFly");
    EXPECT_EQ(pool().Get("Particle", "FxFly", parent, false), b);
}

TEST_F(Pool, AMissingTemplateIsLoggedAndYieldsNothing) {
    EXPECT_EQ(pool().Get("Particle", "NoSuchThing", parent, false), nullptr);
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error,
                               "Failed Load_UIPrefab from Prefab/Particle/NoSuchThing"));
}

}  // namespace
