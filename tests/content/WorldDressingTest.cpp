// The dressing around a level's road: kerbs outside the driving surface (a full stack at the swerve limit
// never stands in one), paint flat on the road and short of its ends, scenery clear of the road and the
// finish strip, the same every time and without touching the game's random numbers. A tiny scene: one
// or two road slabs and the world's look built around them.
#include "content/CourseBuilder.h"
#include "content/FinishWallBuilder.h"
#include "content/RoadDressing.h"
#include "content/Scenery.h"
#include "content/StretchCulling.h"
#include "content/WorldLook.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {
// Resets the engine on both sides of a test, so no object of one scene is found by the searches of
// the next. The builders need the scene created here to put their objects in.
class WorldDressingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::CreateScene("Test");
    }
    void TearDown() override { Engine::Reset(); }

    // Every vertex of the meshes under t, in t's own coordinates (its stretches are not moved).
    static std::vector<Vector3> VerticesUnder(const Transform* t) {
        // Looks at direct children only and passes over those without a mesh filter, so meshes
        // nested deeper would not be seen.
        std::vector<Vector3> out;
        for (Transform* child : t->children())
            if (auto* f = child->GetComponent<MeshFilter>())
                out.insert(out.end(), f->sharedMesh()->vertices().begin(), f->sharedMesh()->vertices().end());
        return out;
    }
    // The pointers are borrowed from the mesh filters. Copy the vertices out before an engine
    // reset, as the repeatability test does.
    static std::vector<const Mesh*> SceneryMeshes() {
        std::vector<const Mesh*> out;
        for (MeshFilter* f : FindObjectsOfType<MeshFilter>(true))
            if (f->gameObject()->name() == "SceneryStretch") out.push_back(f->sharedMesh().get());
        return out;
    }
    static const Color Sky;
    static const Color Road;
};
const Color WorldDressingTest::Sky(0.55f, 0.78f, 0.96f, 1.0f);
const Color WorldDressingTest::Road(0.36f, 0.38f, 0.45f, 1.0f);
} // namespace

TEST_F(WorldDressingTest, KerbsStandOutsideTheDrivingSurfaceAndPaintLiesFlatWithinIt) {
    const float length = 120.0f;
    GameObject* road = CourseBuilder::AddRoad(-10.0f, length);
    WorldLook::Build(Sky, Road);
    Transform* dressing = road->transform()->Find("RoadDressing");
    ASSERT_NE(dressing, nullptr);
    const float half = CourseBuilder::RoadWidth * 0.5f;
    int kerb = 0, paint = 0;
    for (const Vector3& v : VerticesUnder(dressing)) {
        // Local coordinates: the slab starts at world z -10, yet its dressing has to run from 0 to
        // 120 and not from -10 to 110.
        EXPECT_GE(v.z, 0.0f);
        EXPECT_LE(v.z, length);
        // Sorts vertices into paint and kerb. Height alone would not do, since a kerb may have a
        // vertex at paint height too, so paint must also lie inside the edge. On a road 10 wide, a
        // flat vertex at x 4.9 counts as paint and fails the 0.2 margin, while one at 5.0 is taken
        // for a kerb and passes.
        if (std::abs(v.y - RoadDressing::PaintLift) < 1e-5f && std::abs(v.x) < half) {
            ++paint;
            EXPECT_LE(std::abs(v.x), half - 0.2f) << "paint stays on the road";
            continue;
        }
        ++kerb;
        EXPECT_GE(std::abs(v.x), half - 1e-4f) << "a kerb at x " << v.x << " would stand on the road";
        EXPECT_LE(std::abs(v.x), half + RoadDressing::KerbWidth + 1e-4f);
    }
    // Both kinds must have turned up, or the loop above would pass by checking nothing.
    EXPECT_GT(kerb, 0);
    EXPECT_GT(paint, 0);
}

TEST_F(WorldDressingTest, EveryRoadSlabIsDressedOnceAndTheSceneryCoversThemAll) {
    GameObject* first = CourseBuilder::AddRoad(-10.0f, 60.0f);
    GameObject* second = CourseBuilder::AddRoad(80.0f, 100.0f);
    WorldLook::Build(Sky, Road);
    WorldLook::Build(Sky, Road); // a second call adds no second coat
    for (GameObject* road : {first, second}) {
        int dressings = 0;
        // The comparison adds 1 for each match, so a slab left bare and a slab dressed twice both
        // fail.
        for (Transform* child : road->transform()->children())
            dressings += child->gameObject()->name() == "RoadDressing";
        EXPECT_EQ(dressings, 1);
    }
    // The limits start inverted, so the first vertex replaces both. If no scenery is found they
    // stay as they are and the checks below fail.
    float z0 = 1e9f, z1 = -1e9f;
    for (const Mesh* mesh : SceneryMeshes())
        for (const Vector3& v : mesh->vertices()) {
            z0 = std::min(z0, v.z);
            z1 = std::max(z1, v.z);
        }
    EXPECT_LT(z0, -10.0f) << "scenery from behind the start";
    // The second slab ends at 80 + 100 = 180, and 13 * 40 = 520 more puts the bound at z 700. Mesh
    // coordinates are compared with world z directly, which relies on the stretches standing
    // unmoved at the origin.
    EXPECT_GT(z1, 180.0f + 13.0f * 40.0f) << "on past the road, beside the finish strip";
}

TEST_F(WorldDressingTest, SceneryKeepsClearOfTheRoadAndTheStrip) {
    // Built with no road slab in the scene, so the distance kept cannot come from looking at one.
    Scenery::Build(-20.0f, 900.0f, -WorldLook::GroundDepth, Scenery::ColoursFor(Sky, Road));
    // The widest things along the way: the road with its kerbs, the strip's posts and its record sign.
    const float clear = std::max(CourseBuilder::RoadWidth * 0.5f + RoadDressing::KerbWidth,
                                 FinishWallBuilder::StripWidth * 0.5f + 1.5f);
    size_t vertices = 0;
    for (const Mesh* mesh : SceneryMeshes())
        for (const Vector3& v : mesh->vertices()) {
            ++vertices;
            // An assertion rather than an expectation: one misplaced object would otherwise report
            // every one of its vertices.
            ASSERT_GE(std::abs(v.x), clear) << "at z " << v.z;
            ASSERT_GE(v.y, -WorldLook::GroundDepth - 1e-4f) << "nothing below the ground";
        }
    EXPECT_GT(vertices, 0u);
}

TEST_F(WorldDressingTest, TheSceneryIsTheSameEveryTimeAndDrawsNoRandomNumbers) {
    // The first number after this seed is noted, the seed set again and the scenery built. If
    // building drew even one number, the next value would be the second of the sequence and differ
    // from the noted one.
    Random::InitState(4242);
    const float expected = Random::value();
    Random::InitState(4242);
    const Scenery::Colours colours = Scenery::ColoursFor(Sky, Road);
    Scenery::Build(0.0f, 300.0f, -WorldLook::GroundDepth, colours);
    std::vector<std::vector<Vector3>> first;
    for (const Mesh* mesh : SceneryMeshes())
        first.push_back(mesh->vertices());
    EXPECT_EQ(Random::value(), expected);

    Engine::Reset();
    SceneManager::CreateScene("Again");
    // Deliberately another seed than before: equal vertices then show that the layout does not
    // follow the game's random state.
    Random::InitState(7);
    Scenery::Build(0.0f, 300.0f, -WorldLook::GroundDepth, colours);
    std::vector<std::vector<Vector3>> second;
    for (const Mesh* mesh : SceneryMeshes())
        second.push_back(mesh->vertices());
    EXPECT_EQ(first, second);
}

TEST_F(WorldDressingTest, OnlyTheStretchesInTheCamerasRangeAreDrawn) {
    CourseBuilder::AddRoad(-10.0f, 400.0f);
    GameObject* camera = GameObject::New("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    WorldLook::Build(Sky, Road);
    struct Case {
        float cameraZ;
    };
    // The road runs from z -10 to 390, so the camera stands before its start, on it, at its end
    // and far beyond it.
    for (Case c : {Case{-20.0f}, Case{150.0f}, Case{390.0f}, Case{900.0f}}) {
        SCOPED_TRACE(c.cameraZ);
        camera->transform()->SetPosition(Vector3(0.0f, 9.0f, c.cameraZ));
        Engine::Step(1.0f / 60.0f);
        int checked = 0;
        for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>(true)) {
            const std::string& name = r->gameObject()->name();
            if (name != "SceneryStretch" && name != "RoadDressingStretch") continue;
            Bounds b = r->bounds();
            const float z0 = b.center.z - b.extents.z, z1 = b.center.z + b.extents.z;
            // Two intervals overlap when each ends no earlier than the other begins. If Behind
            // were 20 and Ahead 200, a camera at 150 would see z 130 to 350: a stretch from 120 to
            // 160 is drawn although it starts outside, one from 80 to 120 is not.
            const bool inRange =
                z1 >= c.cameraZ - StretchCulling::Behind && z0 <= c.cameraZ + StretchCulling::Ahead;
            EXPECT_EQ(r->enabled(), inRange) << name << " from z " << z0 << " to " << z1;
            ++checked;
        }
        // Stretches are picked by name, so a renamed object would otherwise slip through
        // unchecked.
        EXPECT_GT(checked, 10);
    }
}
