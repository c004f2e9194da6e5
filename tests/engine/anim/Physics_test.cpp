/*
 * Checks ray casts against sphere and box colliders, and what a joint refers to once its tree has
 * been cloned. The helpers build root nodes that hold one collider each, then the tests cast rays
 * into that scene and compare the reported node and distance with values worked out by hand. The
 * order of edits matters, because a cast sees the scene as it stands at that moment.
 */
#include "engine/anim/Physics.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "support/TweenFixture.h"

namespace {

class PhysicsTest : public EngineFixture {
  protected:
    eng::Node* Sphere(const char* name, glm::vec3 at, float radius) {
        eng::Node* n = scene().CreateRoot(name);
        n->SetPosition(at);
        n->AddComponent<eng::SphereCollider>()->radius = radius;
        return n;
    }
    eng::Node* Box(const char* name, glm::vec3 at, glm::vec3 size) {
        eng::Node* n = scene().CreateRoot(name);
        n->SetPosition(at);
        n->AddComponent<eng::BoxCollider>()->size = size;
        return n;
    }
    // Raycast has to normalise this direction. If distance were counted in multiples of it, the
    // box face at z = 4 would be reported as 2.
    const eng::Ray forward{{0, 0, 0}, {0, 0, 2}};  // not unit length on purpose
};

// Three spheres stand between the origin and the box, each excluded in its own way: inactive node,
// disabled component, masked layer. Failing to skip any one of them changes the hit node.
TEST_F(PhysicsTest, RaycastReturnsTheNearestActiveCollider) {
    Sphere("Far", {0, 0, 10}, 1.0f);
    eng::Node* box = Box("Near", {0, 0, 5}, {2, 2, 2});
    eng::Node* hidden = Sphere("Hidden", {0, 0, 2}, 0.5f);
    hidden->SetActive(false);
    eng::Node* off = Sphere("Off", {0, 0, 1}, 0.25f);
    off->GetComponent<eng::SphereCollider>()->SetEnabled(false);
    eng::Node* ui = Sphere("OtherLayer", {0, 0, 3}, 0.5f);
    ui->SetLayer(5);

    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(forward, hit, 100.0f, ~(1 << 5)));
    EXPECT_EQ(hit.node(), box);
    // The box centre is at z = 5 and half its depth is 1, so the near face is at 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    ASSERT_TRUE(eng::Physics::Raycast(forward, hit));  // every layer
    EXPECT_EQ(hit.node(), ui);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    EXPECT_FALSE(eng::Physics::Raycast(forward, hit, 2.0f));            // too short to reach
    EXPECT_FALSE(eng::Physics::Raycast({{0, 0, 0}, {0, 0, -1}}, hit));  // behind the origin
    EXPECT_FALSE(eng::Physics::Raycast({{0, 5, 0}, {0, 0, 1}}, hit));   // passes above

    // Off is still disabled here; if it counted, the distance would be 0.75.
    hidden->SetActive(true);
    ASSERT_TRUE(eng::Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.node(), hidden);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
}

TEST_F(PhysicsTest, CollidersFollowTheirNodesTransform) {
    // A box turned 45 degrees about y and scaled: its corner faces the ray.
    eng::Node* parent = scene().CreateRoot("Stand");
    parent->SetLocalScale(glm::vec3(2.0f));
    eng::Node* box = parent->AddChild("Dumbbell");
    box->SetLocalPosition({0, 0, 3});  // world z = 6
    box->SetLocalEulerAngles({0, 45, 0});
    box->AddComponent<eng::BoxCollider>()->size = {1, 1, 1};  // world half-diagonal sqrt(2)
    eng::RaycastHit hit;
    ASSERT_TRUE(eng::Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.node(), box);
    EXPECT_NEAR(hit.distance, 6.0f - std::sqrt(2.0f), 1e-4f);

    // A scaled sphere with an offset centre; an origin inside a collider hits at once.
    eng::Node* s = Sphere("Ball", {0, 0, 0}, 0.5f);
    s->SetLocalScale(glm::vec3(3.0f));
    s->GetComponent<eng::SphereCollider>()->center = {0, 0, 1};  // world centre z = 3, radius 1.5
    // The sphere's near surface is at 3 - 1.5 = 1.5, which is 6.5 from z = -5. The box corner lies
    // further on, at about 4.59.
    ASSERT_TRUE(eng::Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.node(), s);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    ASSERT_TRUE(eng::Physics::Raycast({{0, 0, 3}, {1, 0, 0}}, hit));
    EXPECT_EQ(hit.node(), s);
    EXPECT_EQ(hit.distance, 0.0f);

    // No frame runs between this call and the next cast, so removal cannot wait for the end of a
    // frame.
    eng::Destroy(s);  // destroyed colliders are gone at once
    ASSERT_TRUE(eng::Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.node(), box);
}

TEST_F(PhysicsTest, JointFollowsItsBodyThroughInstantiate) {
    eng::Node* doll = scene().CreateRoot("Doll");
    eng::Node* arm = doll->AddChild("Arm");
    auto* body = doll->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    arm->AddComponent<eng::Joint>()->connectedBody = body;
    eng::Node* copy = scene().AddRoot(doll->Clone());
    auto* copiedJoint = copy->Find("Arm")->GetComponent<eng::Joint>();
    // Clone has to redirect the reference into the new tree; copied as it stands, it would still
    // name the original doll's body.
    EXPECT_EQ(copiedJoint->connectedBody.Get(), copy->GetComponent<eng::Rigidbody>());
    EXPECT_TRUE(copy->GetComponent<eng::Rigidbody>()->isKinematic);

    EXPECT_FLOAT_EQ(eng::Physics::fixedDeltaTime(), 0.02f);
    eng::Physics::SetFixedDeltaTime(0.004f);
    EXPECT_FLOAT_EQ(eng::Physics::fixedDeltaTime(), 0.004f);
}

}  // namespace
