#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/graphics/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/VectorNear.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
class ColliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }
};

std::vector<Vector3> CubeCorners(float half) {
    std::vector<Vector3> out;
    for (int i = 0; i < 8; ++i)
        out.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
    out.push_back(Vec3::zero); // an inner point changes nothing
    return out;
}

} // namespace

TEST_F(ColliderTest, ShapesFollowTheLossyScaleAndTheirCentre) {
    struct Case {
        const char* what;
        void (*make)(GameObject*);
        Vector3 scale;
        Vector3 size;
        Vector3 centre;
    } cases[] = {
        {"box",
         [](GameObject* g) {
             g->AddComponent<BoxCollider>()->SetSize({2, 1, 1});
         },
         {1, 2, 1},
         {2, 2, 1},
         {}},
        {"box with centre",
         [](GameObject* g) {
             g->AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
         },
         {2, 2, 2},
         {2, 2, 2},
         {0, 2, 0}},
        {"sphere takes the largest axis",
         [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(0.5f); },
         {1, 3, 1},
         {3, 3, 3},
         {}},
        {"capsule along x",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             c->SetDirection(0);
             c->SetHeight(4);
         },
         {1, 1, 1},
         {4, 1, 1},
         {}},
        {"short capsule is a sphere",
         [](GameObject* g) { g->AddComponent<CapsuleCollider>()->SetHeight(0.5f); },
         {1, 1, 1},
         {1, 1, 1},
         {}},
        {"negative scale", [](GameObject* g) { g->AddComponent<BoxCollider>(); }, {-2, 1, 1}, {2, 1, 1}, {}},
        {"hull of points",
         [](GameObject* g) { g->AddComponent<MeshCollider>()->SetPoints(CubeCorners(0.5f)); },
         {1, 2, 3},
         {1, 2, 3},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::New("Parent");
        parent->transform()->SetLocalScale({1, 1, 1});
        GameObject* go = GameObject::New("Shape", parent->transform());
        go->transform()->SetPosition({10, 0, 0});
        go->transform()->SetLocalScale(c.scale);
        c.make(go);
        Bounds b = go->GetComponent<Collider>()->bounds();
        ExpectNear(b.size(), c.size, 0.025f);
        ExpectNear(b.center, Vector3(10, 0, 0) + c.centre, 1e-4f);
        // The ray agrees with the box.
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast(b.center + Vector3(0, 10, 0), Vec3::down, 100.0f, Physics::AllLayers, &hit));
        EXPECT_NEAR(hit.point.y, b.max().y, 0.025f);
        Destroy(parent);
        Engine::Step(0.02f);
    }
}

TEST_F(ColliderTest, TheCentreTurnsWithTheObjectAndAParentScalesTheShape) {
    GameObject* parent = GameObject::New("Parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* go = GameObject::New("Box", parent->transform());
    go->transform()->SetRotation(Mathf::Euler(0, 90, 0));
    auto* box = go->AddComponent<BoxCollider>();
    box->SetCenter({0, 0, 1});
    box->SetSize({1, 1, 3});
    Bounds b = box->bounds();
    ExpectNear(b.center, {2, 0, 0}, 1e-4f); // +z turned a quarter about y is +x, times 2
    ExpectNear(b.size(), {6, 2, 2}, 1e-3f);
    // Scaling the parent later reaches the shape at the next query.
    parent->transform()->SetLocalScale({1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, Vec3::left, 100.0f, Physics::AllLayers, &hit));
    EXPECT_NEAR(hit.point.x, 1.0f + 1.5f, 1e-3f);
}

TEST_F(ColliderTest, ACollinderOutOfTheWorldHasEmptyBoundsAndNoHits) {
    GameObject* go = GameObject::New("Box");
    go->transform()->SetPosition({0, 0, 5});
    auto* box = go->AddComponent<BoxCollider>();
    box->SetEnabled(false);
    EXPECT_EQ(box->bounds().size(), Vec3::zero);
    EXPECT_EQ(box->bounds().center, Vector3(0, 0, 5));
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::forward, 100.0f, Physics::AllLayers));
    auto* mesh = go->AddComponent<MeshCollider>();
    EXPECT_EQ(mesh->bounds().size(), Vec3::zero) << "no points, nothing in the world";
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::forward, 100.0f, Physics::AllLayers));
}

TEST_F(ColliderTest, AMeshColliderTakesTheHullOfAMesh) {
    auto mesh = std::make_shared<Mesh>("Wedge");
    mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 1}, {0, 1, 1}});
    GameObject* go = GameObject::New("Piece");
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    EXPECT_EQ(collider->sharedMesh(), mesh);
    // The slanted face: over x = 1 the wedge is 0.5 high.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0.5f}, Vec3::down, 100.0f, Physics::AllLayers, &hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, 1.0f / std::sqrt(5.0f), 0.01f);
    // A flat set of points still makes a (thin) collider.
    collider->SetPoints({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}});
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::down, 100.0f, Physics::AllLayers, &hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
}

TEST_F(ColliderTest, ChangingAShapeKeepsAnOverlapButALeavingShapeEndsIt) {
    struct Counter : Behaviour {
        int enters = 0, exits = 0;
        void OnTriggerEnter(Collider&) override { enters++; }
        void OnTriggerExit(Collider&) override { exits++; }
    };
    GameObject* trigger = GameObject::New("T");
    auto* box = trigger->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    auto* counter = trigger->AddComponent<Counter>();
    GameObject* runner = GameObject::New("Runner");
    runner->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = runner->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.2f);
    Engine::Step(0.02f);
    ASSERT_EQ(counter->enters, 1);
    for (float r : {0.25f, 0.3f, 0.35f}) { // a radius following the pen tip, changed every frame
        capsule->SetRadius(r);
        Engine::Step(0.02f);
    }
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 0);
    box->SetCenter({0, 5, 0});
    Engine::Step(0.02f);
    EXPECT_EQ(counter->exits, 1);
}
