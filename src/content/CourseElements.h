#pragma once
// Builders of the course elements: each adds one element, with its meshes, materials, trigger volumes
// and labels, to the scene being built, at a road position (x across, z along; y = 0 is the road top)
// with its settings. What the player sees matches what the trigger volumes catch.
#include "course/ObstacleController.h"
#include "course/SplineGateController.h"
#include "platform/Math.h"

#include <string_view>
#include <vector>

class GameObject;

namespace CourseElements {

// ---- hazards ----
struct ObstacleSettings {
    ObstacleController::ObstacleType type = ObstacleController::ObstacleType::Stay;
    float moveStartDelay = 0.0f;
    bool isBumper = false;
    int damage = 1;
};
// A red block with dark spikes (a bumper obstacle: an orange dome). Axes rock on a hinge in the road;
// up-and-down crushers hover above the road; ground-to-up blocks wait sunk under it.
GameObject* AddObstacle(const Vector3& position, const ObstacleSettings& settings = {});
// A low yellow hump across part of the lane: the runner hops over it.
GameObject* AddBump(const Vector3& position);
// A low wall along the centre line from z to z + length; the runner keeps to the side it entered on.
GameObject* AddDivider(float z, float length);
// A turning disc lying on the road (decoration and carrier).
GameObject* AddRotatingPlatform(const Vector3& position, float radius = 1.5f);

// ---- enemies ----
// An enemy runner: a pen like the runner's with its own stack of level pieces (at most 100 drawn) and
// its count above it. withPath: it walks along a short spline path once the runner comes near.
GameObject* AddEnemy(const Vector3& position, int level, bool withPath = false);

// ---- gates and set pieces ----
// A gate at x with its price above the opening, over a straight spline path of pathLength units that
// the runner rides after passing (swerving on it unless the gate is a money gate). Beside it the road
// stays open.
GameObject* AddGate(float z, float cost,
                    SplineGateController::GateTypes type = SplineGateController::GateTypes::Money,
                    float pathLength = 16.0f, float x = 0.0f);
// A ramp that launches the runner by jumpOffset.
GameObject* AddJumpPad(const Vector3& position, const Vector3& jumpOffset = Vector3(0.0f, 0.0f, 7.0f));
// A swing hanging over the road at z: it picks the runner up, carries it 28 units on and drops it.
GameObject* AddSwing(float z);
// A gap in the road from z to z + length spanned by the bridge trigger; the road beyond it lies
// heightDifference higher. The pen pays for the strip it draws across.
GameObject* AddBridge(float z, float length, float heightDifference);
// A glowing speed road from z to z + length: speed times multiplier on it, the start speed after it.
GameObject* AddSpeedRoad(float z, float length, float speedMultiplier = 1.5f, float camOffset = 1.0f);

// A hill in a road built in sections (CourseBuilder::AddRoadSections): a "Road" piece on the road layer
// from z for length units whose surface rises smoothly to height and falls back (RoadSection's profile),
// standing on one box collider per facet so the runner's ground ray follows it. Kerbs, paint and side
// walls come with the road's dressing.
GameObject* AddHill(float z, float length, float height);

// The template of one bridge strip segment: a MeshMaker at the world origin (the runner's MeshDraw
// copies it once per segment).
GameObject* BridgeStripTemplate();

// ---- by name ----
// What a level can set on an element it places by name; each kind reads its own fields.
struct ElementSettings {
    int enemyLevel = 10;                                                               // Enemy
    bool enemyWalksPath = false;                                                       // Enemy
    ObstacleSettings obstacle;                                                         // Obstacle
    float cost = 0.0f;                                                                 // Gate
    SplineGateController::GateTypes gateType = SplineGateController::GateTypes::Money; // Gate
    float pathLength = 16.0f;                                                          // Gate
    Vector3 jumpOffset{0.0f, 0.0f, 7.0f};                                              // JumpPad
    float length = 10.0f;          // Divider, Bridge, SpeedRoad, Hill
    float height = 2.0f;           // Hill
    float heightDifference = 0.0f; // Bridge
    float speedMultiplier = 1.5f;  // SpeedRoad
    float camOffset = 1.0f;        // SpeedRoad
    float radius = 1.5f;           // RotatingPlatform
};
// The names elements are placed by: "Enemy", "Obstacle", "Bump", "Divider", "RotatingPlatform", "Gate",
// "JumpPad", "Swing", "Bridge", "SpeedRoad", "Hill".
const std::vector<std::string_view>& ElementNames();
// Places the named element at position; elements that span the road (divider, swing, bridge, speed road,
// hill) use its z only. nullptr for a name that is not an element.
GameObject* Place(std::string_view name, const Vector3& position, const ElementSettings& settings = {});

// The course that strings every element together once, ending at a finish line.
void BuildElementsCourse();
inline constexpr const char* ElementsCourseScene = "Course Elements";
// Adds the named scene "Course Elements" to the scene manager.
void RegisterElementsCourse();

} // namespace CourseElements
