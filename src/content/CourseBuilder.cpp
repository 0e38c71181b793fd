/*
 * Supplies the pieces a level is assembled from, and one complete course made of them. Each
 * function creates its objects, sets their components and mostly returns the root object, so a
 * caller can adjust it further. Roads come either as one slab or as slabs and hills laid end to
 * end, with a matching function for the surface height at any z. BuildTestCourse shows the working
 * order: managers, runner, road, pickups, finish, camera and light, and the scenery last.
 */
#include "content/CourseBuilder.h"

#include "content/CameraRigBuilder.h"
#include "content/CourseElements.h"
#include "content/FinishWallBuilder.h"
#include "content/GameAssets.h"
#include "content/GameSounds.h"
#include "content/RoadSection.h"
#include "content/RunnerBuilder.h"
#include "content/Spinner.h"
#include "content/WorldLook.h"
#include "core/GameLayers.h"
#include "core/LevelManager.h"
#include "course/CollectableGroupController.h"
#include "course/MoneyCollectable.h"
#include "finale/WinConfetti.h"
#include "platform/GameObject.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "player/SwerveInputSystem.h"
#include "skills/SkillManager.h"
#include "ui/ParticleManager.h"

namespace CourseBuilder {

// Made on the first call and shared from then on, so changing its colour recolours every road
// piece that uses it.
std::shared_ptr<Material> RoadMaterial() {
    static const auto material = GameAssets::MakeMaterial("Road", Color(0.36f, 0.38f, 0.45f));
    return material;
}

namespace {

std::shared_ptr<Material> CoinMaterial() {
    static const auto material = GameAssets::MakeMaterial("Coin", Color(1.0f, 0.80f, 0.15f));
    return material;
}

std::shared_ptr<Mesh> CoinMesh() {
    static const auto mesh = MeshFactory::Cylinder(0.32f, 0.08f, 24);
    return mesh;
}
} // namespace

// SkillManager is not among these: AddRunner creates it, as it has to follow the runner.
void AddLevelManagers() {
    GameObject::New("LevelManager")->AddComponent<LevelManager>()->_collectable = GameAssets::StackPiece();
    GameObject::New("ParticleManager")->AddComponent<ParticleManager>()->_coinParticle =
        GameAssets::CoinEffect()->transform();
    GameObject::New("SwerveInputSystem")->AddComponent<SwerveInputSystem>();
    GameObject::New("GameSounds")->AddComponent<GameSounds>();
    GameObject::New("WinConfetti")->AddComponent<WinConfetti>();
}

GameObject* AddRunner(const Vector3& position) {
    GameObject* runner = RunnerBuilder::Build(position);
    // The skill dispatcher looks the runner up when it wakes, so it comes after it.
    GameObject::New("SkillManager")->AddComponent<SkillManager>();
    return runner;
}

// The road object stands at the slab's near end, not its middle, so local z runs from 0 to length.
GameObject* AddRoad(float startZ, float length) {
    GameObject* road = GameObject::New("Road");
    road->SetLayer(GameLayers::Road);
    road->transform()->SetPosition(Vector3(0.0f, 0.0f, startZ));
    road->AddComponent<MeshFilter>()->SetSharedMesh(
        MeshFactory::RoadSlab(RoadWidth, length, RoadThickness, 6.0f));
    road->AddComponent<MeshRenderer>()->SetSharedMaterial(RoadMaterial());
    auto* box = road->AddComponent<BoxCollider>();
    box->SetSize(Vector3(RoadWidth, RoadThickness, length));
    // Lowered by half the thickness so the top of the box is at y = 0: a 0.3 thick slab fills -0.3
    // to 0. Moved forward by half the length to begin at startZ.
    box->SetCenter(Vector3(0.0f, -RoadThickness * 0.5f, length * 0.5f));
    return road;
}

// Walks along z with a cursor, filling the space before each hill with a slab and then jumping to
// the hill's end. From 0 to 100 with one hill at 30 of length 20, the pieces are a slab 0 to 30,
// the hill 30 to 50 and a slab 50 to 100. Hills out of order would move the cursor backwards and
// lay pieces over each other.
std::vector<GameObject*> AddRoadSections(float startZ, float endZ, const std::vector<Hill>& hills) {
    std::vector<GameObject*> pieces;
    // Slabs shorter than this are left out: the hills on either side meet.
    constexpr float Seam = 1e-3f;
    auto straight = [&](float from, float to) {
        // Also catches a negative length, as when a hill starts before the cursor.
        if (to - from < Seam) return;
        GameObject* slab = AddRoad(from, to - from);
        auto* section = slab->AddComponent<RoadSection>();
        section->length = to - from;
        pieces.push_back(slab);
    };
    float at = startZ;
    for (const Hill& hill : hills) {
        straight(at, hill.z);
        pieces.push_back(CourseElements::AddHill(hill.z, hill.length, hill.height));
        at = hill.z + hill.length;
    }
    straight(at, endZ);
    // A second pass, because a piece only knows whether it has a follower once all are laid. The
    // first piece stays open at its start and the last at its end. Each piece must carry a
    // RoadSection, as the pointer is used unchecked.
    for (size_t i = 0; i < pieces.size(); ++i) {
        auto* section = pieces[i]->GetComponent<RoadSection>();
        section->joinedAtStart = i > 0;
        section->joinedAtEnd = i + 1 < pieces.size();
    }
    return pieces;
}

// Both ends of a hill count as flat road, since the comparisons are strict. For a hill at 30 of
// length 20, z = 35 asks the profile for the height 5 units in. The first hill containing z
// decides.
float SurfaceAt(const std::vector<Hill>& hills, float z) {
    for (const Hill& hill : hills)
        if (z > hill.z && z < hill.z + hill.length)
            return RoadSection::Surface(hill.length, hill.height, z - hill.z);
    return 0.0f;
}

GameObject* AddCollectableGroup(const Vector3& position, int count) {
    GameObject* group = GameObject::New("CollectableGroup");
    group->transform()->SetPosition(position);
    // Placeholder shown while authoring; the group removes it when it wakes.
    GameObject::New("Placeholder", group->transform());
    auto* trigger = group->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize(Vector3(1.6f, 1.5f, 1.6f));
    // Half the height of 1.5, so the trigger stands on the group's position instead of being half
    // sunk below it.
    trigger->SetCenter(Vector3(0.0f, 0.75f, 0.0f));
    auto* controller = group->AddComponent<CollectableGroupController>();
    controller->_collectableCount = count;
    controller->_collectablePrefab = GameAssets::StackPiece()->transform();
    return group;
}

GameObject* AddCoin(const Vector3& position) {
    GameObject* coin = GameObject::New("Coin");
    // The position passed in is the point on the road; the coin floats 0.6 above it, so its 0.55
    // trigger sphere ends just clear of the surface.
    coin->transform()->SetPosition(position + Vector3(0.0f, 0.6f, 0.0f));
    GameObject* face = GameObject::New("Face", coin->transform());
    // The tilt that stands the disc on edge sits on a child, apart from the root that the Spinner
    // turns.
    face->transform()->SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    face->AddComponent<MeshFilter>()->SetSharedMesh(CoinMesh());
    face->AddComponent<MeshRenderer>()->SetSharedMaterial(CoinMaterial());
    auto* trigger = coin->AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.55f);
    coin->AddComponent<MoneyCollectable>();
    // One full turn every three seconds.
    coin->AddComponent<Spinner>()->degreesPerSecond = 120.0f;
    return coin;
}

GameObject* AddFinishEnd(float z) {
    GameObject* finish = GameObject::New("FinishEnd");
    finish->SetLayer(GameLayers::FinishEnd);
    finish->transform()->SetPosition(Vector3(0.0f, 0.0f, z));
    auto* trigger = finish->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    // Two units wider than the road, one past each edge, and 6 high from the surface up, so a
    // runner at the side or in the air still crosses it.
    trigger->SetSize(Vector3(RoadWidth + 2.0f, 6.0f, 1.0f));
    trigger->SetCenter(Vector3(0.0f, 3.0f, 0.0f));
    GameObject* line = GameObject::New("FinishLine", finish->transform());
    // Raised slightly, as two surfaces at the same height would flicker through each other.
    line->transform()->SetLocalPosition(Vector3(0.0f, 0.01f, 0.0f));
    line->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Plane(RoadWidth, 1.0f));
    line->AddComponent<MeshRenderer>()->SetSharedMaterial(GameAssets::MakeMaterial("Finish", Color::White()));
    return finish;
}

void AddCameraAndLight(GameObject* runner) {
    RenderSettings::SetAmbientLight({0.5f, 0.52f, 0.6f, 1.0f});
    RenderSettings::SetBackgroundColor({0.55f, 0.78f, 0.96f, 1.0f});
    GameObject* sun = GameObject::New("Sun");
    sun->transform()->SetEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
    sun->AddComponent<Light>()->SetIntensity(1.0f);

    CameraRigBuilder::AddCameraRig(runner);
}

// The level number is ignored: every level that falls back to this course gets the same one.
void BuildTestCourse(int) {
    AddLevelManagers();
    GameObject* runner = AddRunner();
    // Starts 10 units behind z = 0 and ends at 250, exactly where the finish wall is placed below;
    // move both together.
    AddRoad(-10.0f, 260.0f);

    struct Group {
        float x, z;
        int count;
    };
    // Ten groups holding 48 pieces in all. Each x is within SwerveLimit, so the runner can reach
    // it.
    const Group groups[] = {{0.0f, 18.0f, 3},   {-1.8f, 40.0f, 4}, {1.8f, 62.0f, 5},  {0.0f, 86.0f, 6},
                            {-1.8f, 110.0f, 4}, {1.8f, 134.0f, 5}, {0.0f, 160.0f, 6}, {-1.5f, 186.0f, 5},
                            {1.5f, 210.0f, 4},  {0.0f, 232.0f, 6}};
    for (const Group& g : groups)
        AddCollectableGroup(Vector3(g.x, 0.0f, g.z), g.count);

    // Rows of coins between the groups.
    const float coinRows[][2] = {
        {1.8f, 28.0f}, {-1.8f, 74.0f}, {0.0f, 122.0f}, {1.8f, 172.0f}, {-1.5f, 220.0f}};
    // Four coins to a row, 2 apart: the row at 28 has coins at 28, 30, 32 and 34.
    for (const auto& row : coinRows)
        for (int i = 0; i < 4; ++i)
            AddCoin(Vector3(row[0], 0.0f, row[1] + 2.0f * static_cast<float>(i)));

    FinishWallBuilder::AddFinishWall(250.0f, runner);
    FinishWallBuilder::AddHighScoreSign();
    AddCameraAndLight(runner);
    // Comes after AddCameraAndLight, which sets the background colour read here; earlier, the
    // scenery would be built with whatever colour was set before.
    WorldLook::Build(RenderSettings::backgroundColor(), RoadMaterial()->color());
}

} // namespace CourseBuilder
