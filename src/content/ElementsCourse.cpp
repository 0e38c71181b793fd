// "Course Elements": one of every course element on a single course, in the order a player meets them
// on the way to the finish line — pickups, an enemy the stack can beat, a hazard on the centre line, a
// bump, the divider, a money gate, a jump pad, the swing, a speed road, a bridge over water, the moving
// hazards at the road's edges and a spike wall across the road that no lane clears. The bot plays it
// headless in the suite.
#include "content/CourseBuilder.h"
#include "content/CourseElements.h"
#include "content/WorldLook.h"
#include "core/AdditiveManager.h"
#include "core/EconomyManager.h"
#include "core/GameManager.h"
#include "core/InputManager.h"
#include "core/RemoteController.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/graphics/RenderSettings.h"

namespace CourseElements {

namespace {
using Type = ObstacleController::ObstacleType;

// Course landmarks (world z).
constexpr float BridgeZ = 252.0f;
constexpr float BridgeLength = 16.0f;
constexpr float BridgeRise = 0.5f;
constexpr float WallZ = 316.0f;
constexpr float FinishZ = 325.0f;
} // namespace

void BuildElementsCourse() {
    CourseBuilder::AddLevelManagers();
    GameObject* runner = CourseBuilder::AddRunner();
    CourseBuilder::AddRoad(-10.0f, BridgeZ + 10.0f);
    GameObject* farRoad =
        CourseBuilder::AddRoad(BridgeZ + BridgeLength, FinishZ - BridgeZ - BridgeLength + 20.0f);
    farRoad->transform()->SetPosition(Vector3(0.0f, BridgeRise, BridgeZ + BridgeLength));

    // Pieces first: enough to beat the enemy, pay the gate and cross the bridge.
    for (float z : {12.0f, 22.0f, 32.0f, 42.0f})
        CourseBuilder::AddCollectableGroup(Vector3(0.0f, 0.0f, z), 5);
    // The enemy, the hazard just off the centre line (still in the runner's way) and the gate come close
    // together, so that one picture shows all three.
    AddEnemy(Vector3(0.0f, 0.0f, 70.0f), 8);
    AddObstacle(Vector3(-0.9f, 0.0f, 86.0f), {Type::Stay, 0.0f, false, 2});
    AddBump(Vector3(0.0f, 0.0f, 96.0f));
    AddDivider(104.0f, 10.0f);
    AddRotatingPlatform(Vector3(2.2f, 0.0f, 110.0f));
    AddGate(124.0f, 12.0f);
    AddJumpPad(Vector3(0.0f, 0.0f, 150.0f));
    AddSwing(170.0f);
    AddSpeedRoad(212.0f, 28.0f, 1.5f, 1.0f);
    AddBridge(BridgeZ, BridgeLength, BridgeRise);

    // The moving hazards, at the edges of the road.
    AddObstacle(Vector3(2.3f, BridgeRise, 280.0f), {Type::Vertical, 0.5f, false, 1});
    AddObstacle(Vector3(-2.3f, BridgeRise, 286.0f), {Type::GroundToUp, 0.2f, false, 1});
    AddObstacle(Vector3(2.4f, BridgeRise, 292.0f), {Type::AxObstacle, 0.0f, false, 1});
    AddObstacle(Vector3(-2.4f, BridgeRise, 298.0f), {Type::RotateLab, 0.0f, false, 1});
    AddObstacle(Vector3(2.4f, BridgeRise, 306.0f), {Type::Stay, 0.0f, true, 1});
    AddObstacle(Vector3(2.5f, 0.0f, 56.0f), {Type::MoveHorizontal, 0.0f, false, 1});

    // A spike wall just before the finish: four blocks side by side, so every lane pays, the cheapest
    // one piece.
    const float wallX[] = {-2.75f, -0.9f, 0.9f, 2.75f};
    const int wallDamage[] = {2, 3, 1, 2};
    for (int i = 0; i < 4; ++i)
        AddObstacle(Vector3(wallX[i], BridgeRise, WallZ), {Type::Stay, 0.0f, false, wallDamage[i]});

    GameObject* finish = CourseBuilder::AddFinishEnd(FinishZ);
    finish->transform()->SetPosition(Vector3(0.0f, BridgeRise, FinishZ));
    CourseBuilder::AddCameraAndLight(runner);
    WorldLook::Build(RenderSettings::backgroundColor(), Color(0.36f, 0.38f, 0.45f, 1.0f));
}

void RegisterElementsCourse() {
    SceneManager::AddScene(ElementsCourseScene, [](Scene& scene) {
        // The managers of a level scene, in the same wake order.
        GameObject::New("GameManager", scene)->AddComponent<GameManager>();
        GameObject::New("RemoteController", scene)->AddComponent<RemoteController>();
        GameObject::New("EconomyManager", scene)->AddComponent<EconomyManager>();
        GameObject::New("InputManager", scene)->AddComponent<InputManager>();
        GameObject::New("AdditiveManager", scene)->AddComponent<AdditiveManager>();
        BuildElementsCourse();
    });
}

} // namespace CourseElements
