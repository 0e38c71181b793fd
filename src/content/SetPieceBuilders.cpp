// Set pieces that take the runner out of plain running: the swing, the bridge over a gap (and the strip
// segment the pen draws across it), the speed road, and the hill.
#include "content/CourseBuilder.h"
#include "content/CourseElements.h"
#include "content/ElementParts.h"
#include "content/GameAssets.h"
#include "content/RoadSection.h"
#include "core/GameLayers.h"
#include "course/BridgeController.h"
#include "course/PlatformController.h"
#include "course/SwingController.h"
#include "drawing/MeshMaker.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshFactory.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/BoxCollider.h"

#include <cmath>

using namespace ElementParts;

namespace CourseElements {

namespace {
constexpr float SwingHeight = 5.5f;
constexpr float SeamOverlap = 0.05f;
const Color RopeColour(0.45f, 0.3f, 0.15f);
} // namespace

GameObject* BridgeStripTemplate() {
    static Prefab prefab("BridgeStrip");
    static bool built = false;
    if (!built) {
        built = true;
        auto* maker = prefab.root()->AddComponent<MeshMaker>();
        // A slab 1.4 wide and 0.3 deep whose top runs along the pen's point (points are stored one unit
        // below the runner's pivot, which stands on the road).
        maker->size = Vector2(0.7f, 0.15f);
        maker->upside = Vector3(0.0f, 1.0f, 0.0f);
        maker->offset = Vector3(0.0f, 0.85f, 0.0f);
        maker->material = GameAssets::MakeMaterial("Bridge Strip", Color(0.9f, 0.9f, 0.9f));
    }
    return prefab.root();
}

GameObject* AddSwing(float z) {
    GameObject* swing = GameObject::New("Swing");
    swing->transform()->SetPosition(Vector3(0.0f, SwingHeight, z));
    auto rope = GameAssets::MakeMaterial("Swing Rope", RopeColour);
    // The trolley and the two ropes down to the seat ring the runner hangs in.
    MeshChild("Trolley", swing->transform(), MeshFactory::Box(Vector3(1.2f, 0.5f, 1.6f)),
              GameAssets::MakeMaterial("Swing Trolley", Color(0.2f, 0.55f, 0.95f)),
              Vector3(0.0f, 0.3f, 1.2f));
    for (float x : {-0.35f, 0.35f})
        MeshChild("Rope", swing->transform(), MeshFactory::Cylinder(0.05f, 3.4f, 8), rope,
                  Vector3(x, -1.6f, 1.9f));
    GameObject* seat = GameObject::New("Seat", swing->transform());
    seat->transform()->SetLocalPosition(Vector3(0.0f, -4.2f, 1.6f));
    seat->transform()->SetLocalEulerAngles(Vector3(-85.0f, 0.0f, 0.0f));
    auto* seatSkin = seat->AddComponent<SkinnedMeshRenderer>();
    seatSkin->SetSharedMesh(GameAssets::ShellMesh());
    seatSkin->SetSharedMaterial(GameAssets::MakeMaterial("Swing Seat", Color(0.2f, 0.55f, 0.95f)));
    seatSkin->SetBlendShapeWeight(MeshFactory::ThicknessShape, 25.0f);
    // The runner is caught where it runs under the swing.
    BoxTrigger(swing, Vector3(CourseBuilder::RoadWidth, 3.0f, 1.2f),
               Vector3(0.0f, -SwingHeight + 1.5f, 0.0f));
    swing->AddComponent<SwingController>()->_swingSkinMesh = seatSkin;
    return swing;
}

GameObject* AddBridge(float z, float length, float heightDifference) {
    GameObject* bridge = GameObject::New("Bridge");
    bridge->transform()->SetPosition(Vector3(0.0f, 0.0f, z));
    // Water far below the gap; nothing on the road layer, so the runner keeps the bridge's own height.
    MeshChild("Water", bridge->transform(),
              MeshFactory::Plane(CourseBuilder::RoadWidth + 6.0f, length + 2.0f),
              Material::Create("Water", Material::Shader::Lit, {0.1f, 0.45f, 0.85f}),
              Vector3(0.0f, -3.0f, length * 0.5f));
    for (float x : {-CourseBuilder::RoadWidth * 0.5f, CourseBuilder::RoadWidth * 0.5f})
        MeshChild("Rail", bridge->transform(), MeshFactory::Block(Vector3(0.15f, 0.15f, length)),
                  GameAssets::MakeMaterial("Bridge Rail", Color(0.55f, 0.35f, 0.2f)),
                  Vector3(x, heightDifference * 0.5f - 0.1f, length * 0.5f));
    BoxTrigger(bridge, Vector3(CourseBuilder::RoadWidth, 6.0f + std::abs(heightDifference), length),
               Vector3(0.0f, 3.0f + heightDifference * 0.5f, length * 0.5f));
    bridge->AddComponent<BridgeController>()->_targetYDifference = heightDifference;
    return bridge;
}

GameObject* AddSpeedRoad(float z, float length, float speedMultiplier, float camOffset) {
    GameObject* road = GameObject::New("SpeedRoad");
    road->transform()->SetPosition(Vector3(0.0f, 0.0f, z));
    MeshChild("Glow", road->transform(), MeshFactory::Plane(CourseBuilder::RoadWidth - 0.6f, length),
              Material::Create("Speed Road", Material::Shader::Unlit, {0.15f, 0.95f, 0.95f}),
              Vector3(0.0f, 0.012f, length * 0.5f));
    // Arrows along it.
    for (float at = 2.0f; at < length - 1.0f; at += 4.0f)
        MeshChild("Arrow", road->transform(), MeshFactory::Box(Vector3(1.6f, 0.02f, 0.5f)),
                  Material::Create("Speed Arrow", Material::Shader::Unlit, {1.0f, 1.0f, 1.0f}),
                  Vector3(0.0f, 0.02f, at));
    // The entry volume at its start and the exit volume at its end.
    BoxTrigger(road, Vector3(CourseBuilder::RoadWidth, 4.0f, 1.0f), Vector3(0.0f, 2.0f, 0.5f));
    BoxTrigger(road, Vector3(CourseBuilder::RoadWidth, 4.0f, 1.0f), Vector3(0.0f, 2.0f, length - 0.5f));
    auto* platform = road->AddComponent<PlatformController>();
    platform->_playerSpeedMultiplier = speedMultiplier;
    platform->_camOffset = camOffset;
    return road;
}

GameObject* AddHill(float z, float length, float height) {
    GameObject* hill = GameObject::New("Road");
    hill->SetLayer(GameLayers::Road);
    hill->transform()->SetPosition(Vector3(0.0f, 0.0f, z));
    auto* section = hill->AddComponent<RoadSection>();
    section->length = length;
    section->height = height;
    const int facets = RoadSection::Facets(length);
    const float step = length / static_cast<float>(facets);
    std::vector<Vector2> profile;
    for (int i = 0; i <= facets; ++i) {
        const float along = step * static_cast<float>(i);
        profile.emplace_back(along, RoadSection::Curve(length, height, along));
    }
    hill->AddComponent<MeshFilter>()->SetSharedMesh(
        MeshFactory::ProfiledSlab(CourseBuilder::RoadWidth, profile, CourseBuilder::RoadThickness, 6.0f));
    hill->AddComponent<MeshRenderer>()->SetSharedMaterial(CourseBuilder::RoadMaterial());
    // One box per facet, pitched to it, its top face exactly the drawn facet: the ground ray meets the
    // surface the player sees, and neighbouring boxes share their top edges.
    for (int i = 0; i < facets; ++i) {
        const Vector2 a = profile[static_cast<size_t>(i)], b = profile[static_cast<size_t>(i) + 1];
        const Vector2 run = b - a;
        GameObject* facet = GameObject::New("HillGround", hill->transform());
        facet->SetLayer(GameLayers::Road);
        facet->transform()->SetLocalPosition(Vector3(0.0f, (a.y + b.y) * 0.5f, (a.x + b.x) * 0.5f));
        const float pitch = std::atan2(run.y, run.x) * Mathf::Rad2Deg;
        facet->transform()->SetLocalEulerAngles(Vector3(-pitch, 0.0f, 0.0f));
        auto* box = facet->AddComponent<BoxCollider>();
        // Bullet rounds a box's edges by its margin; reaching a little past both ends buries the rounding
        // under the neighbouring facet (or slab), so a ray at a seam finds no dip.
        box->SetSize(Vector3(CourseBuilder::RoadWidth, CourseBuilder::RoadThickness,
                             glm::length(run) + 2.0f * SeamOverlap));
        box->SetCenter(Vector3(0.0f, -CourseBuilder::RoadThickness * 0.5f, 0.0f));
    }
    return hill;
}

} // namespace CourseElements
