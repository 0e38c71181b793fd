// The contact shadow: on the road straight below its object, as wide as the stack it carries, fading as
// the object rises, hidden with no road below. A tiny scene: a road slab, an object, a stack holder.
#include "content/BlobShadow.h"

#include "core/GameLayers.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace {
class BlobShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        GameObject* road = GameObject::New("Road");
        road->SetLayer(GameLayers::Road);
        road->transform()->SetPosition({0.0f, 0.5f, 0.0f}); // its surface at y 0.5
        _road = road;
        auto* box = road->AddComponent<BoxCollider>();
        box->SetSize({6.0f, 0.3f, 40.0f});
        box->SetCenter({0.0f, -0.15f, 0.0f});
        _owner = GameObject::New("Runner");
        _holder = GameObject::New("StackHolder", _owner->transform())->transform();
        _shadow = BlobShadow::Add(_owner, _holder);
    }
    void TearDown() override { Engine::Reset(); }

    // A piece of the stack, a box of the given width at offset x from the owner's axis.
    void Piece(float width, float x = 0.0f) {
        GameObject* piece = GameObject::New("Piece", _holder);
        piece->transform()->SetLocalPosition({x, 1.0f, 0.0f});
        piece->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Box({width, 0.5f, width}));
        piece->AddComponent<MeshRenderer>();
    }
    MeshRenderer* disc() const { return _shadow->disc()->GetComponent<MeshRenderer>(); }
    void Step() { Engine::Step(1.0f / 60.0f); }

    GameObject* _road = nullptr;
    GameObject* _owner = nullptr;
    Transform* _holder = nullptr;
    BlobShadow* _shadow = nullptr;
};
} // namespace

TEST_F(BlobShadowTest, LiesOnTheRoadBelowAndFadesWithHeight) {
    struct Case {
        const char* name;
        float height; // of the owner above the road's surface
        float alpha;
    };
    const Case cases[] = {
        {"standing", 0.0f, 0.42f}, {"hopping", 1.5f, 0.42f * 0.75f}, {"high up", 3.0f, 0.21f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _owner->transform()->SetPosition({1.0f, 0.5f + c.height, 3.0f});
        Step();
        ASSERT_TRUE(disc()->enabled());
        Vector3 at = _shadow->disc()->position();
        EXPECT_NEAR(at.x, 1.0f, 1e-4f);
        EXPECT_NEAR(at.z, 3.0f, 1e-4f);
        EXPECT_NEAR(at.y, 0.52f, 1e-3f) << "just above the road's surface, whatever the owner's height";
        EXPECT_NEAR(disc()->material()->color().a, c.alpha, 1e-3f);
    }
}

TEST_F(BlobShadowTest, HidesWithNoRoadBelowAndComesBack) {
    _owner->transform()->SetPosition({10.0f, 0.5f, 0.0f}); // beside the road
    Step();
    EXPECT_FALSE(disc()->enabled());
    _owner->transform()->SetPosition({0.0f, 0.5f + 8.0f, 0.0f}); // past the fading height
    Step();
    EXPECT_FALSE(disc()->enabled());
    _owner->transform()->SetPosition({0.0f, 0.5f, 0.0f});
    Step();
    EXPECT_TRUE(disc()->enabled());
}

TEST_F(BlobShadowTest, WidensToTheStackOnTheAxisOnly) {
    _owner->transform()->SetPosition({0.0f, 0.5f, 0.0f});
    Step();
    EXPECT_NEAR(_shadow->disc()->localScale().x, _shadow->baseRadius, 1e-4f)
        << "an empty holder: the base size";
    Piece(0.4f, 2.0f); // flying in from the side: not under the owner yet
    Step();
    EXPECT_NEAR(_shadow->disc()->localScale().x, _shadow->baseRadius, 1e-4f);
    Piece(2.4f);
    Step();
    EXPECT_NEAR(_shadow->disc()->localScale().x, 1.2f + _shadow->margin, 1e-3f);
    EXPECT_NEAR(_shadow->disc()->localScale().z, 1.2f + _shadow->margin, 1e-3f);
}

TEST_F(BlobShadowTest, GoesWithTheBodyThatCastsIt) {
    GameObject* body = GameObject::New("Body", _owner->transform());
    GameObject* other = GameObject::New("Other");
    BlobShadow* cast = BlobShadow::Add(other, nullptr, body);
    Ref<Transform> disc = cast->disc();
    Step();
    ASSERT_TRUE(disc);
    Destroy(body);
    Step();
    Step();
    EXPECT_FALSE(disc) << "the disc is destroyed";
    EXPECT_EQ(other->GetComponent<BlobShadow>(), nullptr);
}

TEST_F(BlobShadowTest, AStillShadowFollowsTheRoadWhenTheRoadChanges) {
    // The runner stands still; only the road under it changes. The disc sits 0.02 above the surface
    // found, or hides (y < 0 here) with none.
    _owner->transform()->SetPosition({0.0f, 0.5f, 0.0f});
    Step();
    ASSERT_NEAR(_shadow->disc()->position().y, 0.52f, 1e-3f);
    struct Case {
        const char* what;
        void (*change)(GameObject* road);
        float discY; // < 0: hidden
    } cases[] = {
        {"the road sinks",
         [](GameObject* r) {
             r->transform()->SetPosition({0.0f, 0.2f, 0.0f});
         },
         0.22f},
        {"the road leaves the road layer", [](GameObject* r) { r->SetLayer(GameLayers::Default); }, -1.0f},
        {"the road comes back", [](GameObject* r) { r->SetLayer(GameLayers::Road); }, 0.22f},
        {"a higher slab comes",
         [](GameObject*) {
             GameObject* slab = GameObject::New("Slab");
             slab->SetLayer(GameLayers::Road);
             slab->transform()->SetPosition({0.0f, 0.4f, 0.0f});
             slab->AddComponent<BoxCollider>()->SetSize({2.0f, 0.1f, 2.0f});
         },
         0.47f},
        {"the slab's collider goes off",
         [](GameObject*) { GameObject::Find("Slab")->GetComponent<BoxCollider>()->SetEnabled(false); },
         0.22f},
        {"the road turns into a trigger",
         [](GameObject* r) { r->GetComponent<BoxCollider>()->SetIsTrigger(true); }, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(_road);
        Step();
        if (c.discY < 0.0f) {
            EXPECT_FALSE(disc()->enabled());
            continue;
        }
        ASSERT_TRUE(disc()->enabled());
        EXPECT_NEAR(_shadow->disc()->position().y, c.discY, 1e-3f);
    }
}

TEST_F(BlobShadowTest, LiesAlongTheSlopeItFallsOnAndFlatOnALevelRoad) {
    // A hill's facet: a slab pitched about x, its top surface through (0, 0.5, 0). The disc must turn its
    // up axis to the slope's normal (a flat disc sinks its downhill half into the road) and sit just
    // above the surface along that normal; back over the level road it is unrotated again.
    _road->transform()->SetEulerAngles({-12.0f, 0.0f, 0.0f});
    const Vector3 normal = _road->transform()->up();
    _owner->transform()->SetPosition({0.5f, 1.5f, 0.0f});
    Step();
    ASSERT_TRUE(disc()->enabled());
    Transform* d = _shadow->disc();
    EXPECT_GT(glm::dot(d->up(), normal), 0.99999f) << "the disc's up axis is the slope's normal";
    const Vector3 surface = d->position() - normal * 0.02f;
    EXPECT_NEAR(glm::dot(surface - Vector3(0.0f, 0.5f, 0.0f), normal), 0.0f, 1e-3f)
        << "0.02 above the sloped surface, along its normal";
    EXPECT_NEAR(d->position().x, 0.5f, 1e-4f);

    _road->transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(d->rotation(), Quaternion(1, 0, 0, 0)) << "on a level road the disc is exactly unrotated";
    EXPECT_NEAR(d->position().y, 0.52f, 1e-4f);
}

TEST_F(BlobShadowTest, AStillShadowIsPutBackWhateverMovedItsDisc) {
    // The runner stands still on a still road: the disc is left where it lies, unless something else moved
    // it (by hand, or through the runner it hangs under) or it is a copy's.
    _owner->transform()->SetPosition({1.0f, 0.5f, 3.0f});
    Step();
    Step();
    struct Case {
        const char* what;
        void (*change)(GameObject* owner, Transform* disc);
    } cases[] = {
        {"nothing", [](GameObject*, Transform*) {}},
        {"the disc moved by hand",
         [](GameObject*, Transform* d) {
             d->SetPosition({4.0f, 2.0f, -1.0f});
         }},
        {"the disc turned by hand",
         [](GameObject*, Transform* d) {
             d->SetEulerAngles({0.0f, 0.0f, 30.0f});
         }},
        {"the disc scaled by hand", [](GameObject*, Transform* d) { d->SetLocalScale(Vector3(3.0f)); }},
        {"the runner turned in place",
         [](GameObject* o, Transform*) {
             o->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
         }},
    };
    const Vector3 scale = _shadow->disc()->localScale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(_owner, _shadow->disc());
        Step();
        Vector3 at = _shadow->disc()->position();
        EXPECT_NEAR(at.x, 1.0f, 1e-4f);
        EXPECT_NEAR(at.y, 0.52f, 1e-3f);
        EXPECT_NEAR(at.z, 3.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(_shadow->disc()->up(), Vec3::up), 1.0f, 1e-5f);
        EXPECT_NEAR(_shadow->disc()->localScale().x, scale.x, 1e-5f);
    }

    GameObject* copy = Instantiate(_owner, Vector3(-1.0f, 0.5f, 6.0f), Quaternion(1, 0, 0, 0));
    Step();
    Transform* copyDisc = copy->transform()->Find("BlobShadow");
    ASSERT_NE(copyDisc, nullptr);
    EXPECT_NEAR(copyDisc->position().x, -1.0f, 1e-4f);
    EXPECT_NEAR(copyDisc->position().z, 6.0f, 1e-4f);
    EXPECT_NEAR(copyDisc->position().y, 0.52f, 1e-3f);
}
