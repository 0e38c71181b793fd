/*
 * Checks ray and sphere queries, the query version of a layer and the table of layer names against
 * small scenes built from boxes. The fixture resets the engine around every test and opens a new
 * scene, and one helper builds the boxes, so expected distances follow from a box's centre and
 * half its size. Several tests change a transform or a collider and query again without a step in
 * between, which holds queries to the scene's present state. The version test has to synchronise
 * transforms itself before it reads a number.
 */
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }

    // The position is the box's centre and the size its full extent, so a box at z 5 with size 1
    // has its near face at z 4.5. No Rigidbody is added, so the box stays put unless a test adds
    // one.
    static GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size, int layer) {
        GameObject* go = GameObject::New(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
};
} // namespace

TEST_F(RaycastTest, ARayHitsOnlyTheLayersInItsMask) {
    // A road (layer 5, top at y 0) under a runner-sized box (layer 8, y 1 .. 2); the ray comes from above.
    Box("Road", {0, -0.5f, 0}, {4, 1, 40}, 5);
    // Half the size above the centre gives the top face the ray meets: 1.5 + 0.5 = 2 here, and 3.5
    // + 0.5 = 4 for the box above it.
    Box("Runner", {0, 1.5f, 0}, {1, 1, 1}, 8);
    Box("Ignored", {0, 3.5f, 0}, {1, 1, 1}, 2); // Ignore Raycast
    struct Case {
        const char* what;
        int mask;
        // Name of the object the ray must report; null means the ray must miss.
        const char* hit;
        float y;
    } cases[] = {
        {"road only", LayerMask::GetMask("UI"), "Road", 0.0f},
        {"runner layer", 1 << 8, "Runner", 2.0f},
        {"default layers skip Ignore Raycast", Physics::DefaultRaycastLayers, "Runner", 2.0f},
        {"all layers", Physics::AllLayers, "Ignored", 4.0f},
        {"an empty layer", 1 << 12, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        // The origin lies off centre but inside the outline of all three boxes seen from above, so
        // the mask alone decides which is hit. The odd x and z also show up in the hit point,
        // which a ray through the centres could not prove.
        bool any = Physics::Raycast({0.2f, 10, 0.3f}, Vec3::down, 200.0f, c.mask, &hit);
        // An assertion rather than an expectation: it leaves the test on a mismatch, so the lines
        // below read the hit and the expected name only when both exist.
        ASSERT_EQ(any, c.hit != nullptr);
        if (!any) continue;
        EXPECT_EQ(hit.collider->name(), c.hit);
        EXPECT_NEAR(hit.point.x, 0.2f, 1e-4f);
        EXPECT_NEAR(hit.point.y, c.y, 1e-3f);
        EXPECT_NEAR(hit.point.z, 0.3f, 1e-4f);
        // The ray starts at y 10 and runs straight down, so the distance is the drop to the top
        // face: 10 for the road, 8 for the runner, 6 for the ignored box.
        EXPECT_NEAR(hit.distance, 10.0f - c.y, 1e-3f);
        EXPECT_NEAR(glm::dot(hit.normal, Vec3::up), 1.0f, 1e-4f);
        EXPECT_EQ(hit.transform(), hit.collider->transform());
    }
}

// All boxes stand on the z axis and the ray leaves the origin along it, so each expected distance
// is the box's centre z less 0.5: 4.5 for the near box and 1.5 for the trigger.
TEST_F(RaycastTest, DistanceTriggersAndTheOriginAreRespected) {
    Box("Near", {0, 0, 5}, {1, 1, 1}, 0);
    GameObject* trigger = Box("Trigger", {0, 0, 2}, {1, 1, 1}, 0);
    trigger->GetComponent<Collider>()->SetIsTrigger(true);
    Box("Around", {0, 0, 0}, {1, 1, 1}, 0); // contains the origin
    RaycastHit hit;
    // Two boxes closer than the expected one must be passed over: the one the ray starts inside,
    // and the trigger, which is left out unless the last argument asks for it.
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, 100.0f, Physics::AllLayers, &hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, Vec3::back), 1.0f, 1e-4f);

    // The direction is three units long, yet the distance must come back in world units: 1.5, not
    // the 0.5 that counting in lengths of the direction would give.
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward * 3.0f, 100.0f, Physics::AllLayers, &hit, true));
    EXPECT_EQ(hit.collider->name(), "Trigger") << "direction need not be unit length";
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    // The near face is at 4.5, so a reach of 4.4 stops just short of it and 4.6 just gets there.
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::forward, 4.4f, Physics::AllLayers));
    EXPECT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, 4.6f, Physics::AllLayers));
    // A zero vector points nowhere and cannot be normalised; the query must answer with a miss.
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::zero, 100.0f, Physics::AllLayers));
    EXPECT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward)) << "the short form uses the default layers";
}

TEST_F(RaycastTest, RaysSeeTheSceneAsItIsNowNotAsAtTheLastStep) {
    GameObject* box = Box("Box", {0, 0, 5}, {1, 1, 1}, 0);
    // This step lets physics take in the box at z 5 first. Without it the rays below would only
    // prove that a new object is found, not that a stale position is replaced.
    Engine::Step(0.02f);
    RaycastHit hit;
    // Moved, re-layered, scaled and switched off between steps.
    box->transform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, 100.0f, Physics::AllLayers, &hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    box->SetLayer(9);
    // The mask holds every layer except 9, so a hit here would mean the box is still filed under
    // its old layer 0.
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::forward, 100.0f, ~(1 << 9)));
    // Tripling the depth moves the near face towards the origin: half the depth is now 1.5, and 8
    // - 1.5 = 6.5.
    box->transform()->SetLocalScale({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, 100.0f, Physics::AllLayers, &hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    box->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::forward, 100.0f, Physics::AllLayers));
}

TEST_F(RaycastTest, ACollidersAncestorsMovingIsSeenByTheNextRay) {
    // The box hangs two levels under a root; rays in between find it wherever its ancestors put it.
    GameObject* root = GameObject::New("Root");
    GameObject* arm = GameObject::New("Arm", root->transform());
    GameObject* box = Box("Box", {0, 0, 5}, {1, 1, 1}, 0);
    // Root and arm still stand at the origin, so the box is at z 5 both in the world and relative
    // to the arm. The sums in the cases below start from that.
    box->transform()->SetParent(arm->transform(), true);
    GameObject* elsewhere = GameObject::New("Elsewhere");
    elsewhere->transform()->SetPosition({0, 0, 20});
    Engine::Step(0.02f);
    struct Case {
        const char* what;
        void (*change)(GameObject* root, GameObject* arm, GameObject* box, GameObject* elsewhere);
        float distance; // along +z from the origin to the box's near face
    } cases[] = {
        {"the root moves",
         [](GameObject* r, GameObject*, GameObject*, GameObject*) {
             // The box is carried along to z 3 + 5 = 8, with its near face at 7.5.
             r->transform()->SetPosition({0, 0, 3});
         },
         7.5f},
        {"the arm moves back",
         [](GameObject*, GameObject* a, GameObject*, GameObject*) {
             // The offsets add up along the chain: 3 - 2 + 5 = 6, near face at 5.5.
             a->transform()->SetLocalPosition({0, 0, -2});
         },
         5.5f},
        {"the root turns half round",
         [](GameObject* r, GameObject*, GameObject*, GameObject*) {
             r->transform()->SetPosition({0, 0, 10});
             // Relative to the root the box sits at z -2 + 5 = 3. Half a turn about y makes that
             // -3, so it lands at 10 - 3 = 7, near face at 6.5.
             r->transform()->SetRotation(Mathf::Euler({0, 180, 0}));
         },
         6.5f},
        {"the box goes under another parent",
         [](GameObject*, GameObject*, GameObject* b, GameObject* e) {
             b->transform()->SetParent(e->transform(), false);
             // Counted from the new parent at z 20 the box is at 21. Root and arm no longer have a
             // say in where it is.
             b->transform()->SetLocalPosition({0, 0, 1});
         },
         20.5f},
        {"that parent moves",
         [](GameObject*, GameObject*, GameObject*, GameObject* e) {
             e->transform()->SetPosition({0, 0, 30});
         },
         30.5f},
    };
    // The cases share one set of objects and build on each other, so their order matters: moving
    // or dropping one changes the distances the later ones expect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(root, arm, box, elsewhere);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, 100.0f, Physics::AllLayers, &hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

TEST_F(RaycastTest, TheQueryVersionOfALayerGrowsWithEveryChangeARayCouldSee) {
    // A road (layer 5) and a runner (layer 8, dynamic). Each change must move layer 5's version; a
    // change on layer 8 alone leaves it, so a cached ray against the road stays good.
    GameObject* road = Box("Road", {0, -0.5f, 0}, {4, 1, 40}, 5);
    GameObject* runner = Box("Runner", {0, 1.5f, 0}, {1, 1, 1}, 8);
    const int roadMask = 1 << 5;
    Engine::Step(0.02f);
    // Changes made through a transform reach the physics world when it is synchronised, so that
    // comes first; a version read without it could miss a move that is still waiting.
    auto version = [&] {
        Physics::SyncTransforms();
        return Physics::QueryVersion(roadMask);
    };
    uint64_t last = version();
    runner->transform()->SetPosition({1, 1.5f, 0});
    EXPECT_EQ(version(), last) << "a change on another layer";
    struct Case {
        const char* what;
        // Gets the road only; a case that needs something else makes it itself. The cases run in
        // order on the same road, so those that undo a change rely on the one before.
        void (*change)(GameObject* road);
    } cases[] = {
        {"moved",
         [](GameObject* r) {
             r->transform()->SetPosition({0, -0.6f, 0});
         }},
        {"scaled",
         [](GameObject* r) {
             r->transform()->SetLocalScale({1, 2, 1});
         }},
        {"resized",
         [](GameObject* r) {
             r->GetComponent<BoxCollider>()->SetSize({4, 1, 30});
         }},
        {"made a trigger", [](GameObject* r) { r->GetComponent<Collider>()->SetIsTrigger(true); }},
        {"made solid again", [](GameObject* r) { r->GetComponent<Collider>()->SetIsTrigger(false); }},
        {"collider off", [](GameObject* r) { r->GetComponent<Collider>()->SetEnabled(false); }},
        {"collider on", [](GameObject* r) { r->GetComponent<Collider>()->SetEnabled(true); }},
        {"object off", [](GameObject* r) { r->SetActive(false); }},
        {"object on", [](GameObject* r) { r->SetActive(true); }},
        {"left the layer", [](GameObject* r) { r->SetLayer(0); }},
        {"came back to it", [](GameObject* r) { r->SetLayer(5); }},
        {"a new road piece",
         [](GameObject*) {
             Box("More road", {0, -0.5f, 50}, {4, 1, 40}, 5);
         }},
        {"falls as a body",
         [](GameObject* r) {
             // The step belongs to the change: adding the body makes the road dynamic, and gravity
             // then moves it within this step.
             r->AddComponent<Rigidbody>();
             Engine::Step(0.02f);
         }},
        {"keeps falling", [](GameObject*) { Engine::Step(0.02f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(road);
        const uint64_t now = version();
        // The remembered version is replaced after every case, so each change has to alter it by
        // itself; one early jump would not carry the later cases.
        EXPECT_NE(now, last);
        last = now;
    }
}

TEST_F(RaycastTest, LayerNamesAndMasks) {
    struct Case {
        const char* name;
        int layer;
    } cases[] = {
        {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}, {"Nope", -1},
        {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask("UI"), 1 << 5);
    // A name that belongs to no layer adds no bit, so the result is 1 + 16 = 17 and the two known
    // layers still count.
    EXPECT_EQ(LayerMask::GetMask("Default", "Water", "Nope"), (1 << 0) | (1 << 4));

    ASSERT_TRUE(LayerMask::SetLayerName(8, "Player"));
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_FALSE(LayerMask::SetLayerName(9, "Player")) << "a name names one layer";
    // Layers run from 0 to 31, one for each bit of a 32-bit mask, so 32 is the first number to be
    // refused.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
    EXPECT_EQ(LayerMask::GetMask("Player", "UI"), (1 << 8) | (1 << 5));
    // Giving layer 8 a different name must also drop the old one from the lookup by name.
    ASSERT_TRUE(LayerMask::SetLayerName(8, ""));
    EXPECT_EQ(LayerMask::NameToLayer("Player"), -1);
}

TEST_F(RaycastTest, OverlapSphereFindsWhatItTouches) {
    GameObject* a = Box("A", {1, 0, 0}, {1, 1, 1}, 0); // face at x 0.5
    GameObject* b = Box("B", {0, 0, 3}, {1, 1, 1}, 3);
    GameObject* t = Box("T", {-1, 0, 0}, {1, 1, 1}, 0);
    t->GetComponent<Collider>()->SetIsTrigger(true);
    // The nearest faces are 0.5 from the centre, so a radius of 0.4 touches nothing and 0.6
    // reaches both A and the trigger on the other side.
    EXPECT_EQ(Physics::OverlapSphere(Vec3::zero, 0.4f).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere(Vec3::zero, 0.6f), std::vector<Collider*>{a->GetComponent<Collider>()});
    auto withTriggers = Physics::OverlapSphere(Vec3::zero, 0.6f, Physics::AllLayers, true);
    // Only the number is compared, so the test does not depend on the order in which the two
    // colliders are listed.
    EXPECT_EQ(withTriggers.size(), 2u);
    // This sphere is large enough to reach A as well, about 1.6 away, so it is the mask that keeps
    // A out of the result.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 2}, 3.0f, 1 << 3),
              std::vector<Collider*>{b->GetComponent<Collider>()});
}
