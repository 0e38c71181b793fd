#pragma once
// Pieces of a level course: the level-wide managers, the runner, road, pickups, the finish, camera and
// light. Each call adds objects to the scene being built.
#include "platform/Math.h"

#include <memory>
#include <vector>

class GameObject;
class Material;

namespace CourseBuilder {
// The runner swerves within ±SwerveLimit; the road is drawn wider by the radius of a full stack (100
// shells measure about 1.5 around the pen), so a full stack at either limit still stands on the road.
inline constexpr float SwerveLimit = 2.75f;
inline constexpr float FullStackRadius = 1.6f;
inline constexpr float RoadWidth = 2.0f * (SwerveLimit + FullStackRadius);
// How deep a road slab is below its surface.
inline constexpr float RoadThickness = 0.3f;

// Level-wide managers the course elements and the runner reach: LevelManager, ParticleManager,
// SkillManager and the swerve input.
void AddLevelManagers();
GameObject* AddRunner(const Vector3& position = Vec3::zero);
// A straight road on the road layer from z = startZ for length units.
GameObject* AddRoad(float startZ, float length);
// The plain road's material, shared by every road piece a level does not colour itself.
std::shared_ptr<Material> RoadMaterial();
// A hill on a road built in sections: from z = start it rises to height and falls back over length.
struct Hill {
    float z = 0.0f, length = 0.0f, height = 0.0f;
};
// The road from startZ to endZ in sections: each hill (in z order, apart from one another, within the
// range) a curved piece, straight slabs between them. Every piece is a "Road" on the road layer with its
// RoadSection, joined to its neighbours end to end. The pieces in z order.
std::vector<GameObject*> AddRoadSections(float startZ, float endZ, const std::vector<Hill>& hills);
// The driving surface's height at z on a road with these hills (0 off them).
float SurfaceAt(const std::vector<Hill>& hills, float z);
GameObject* AddCollectableGroup(const Vector3& position, int count);
GameObject* AddCoin(const Vector3& position);
// A trigger across the road that wins the level when the runner reaches it.
GameObject* AddFinishEnd(float z);
// The light, and the camera rig framing the runner.
void AddCameraAndLight(GameObject* runner);

// The first course: a straight road with groups of pieces and rows of coins, ending at the finish wall.
void BuildTestCourse(int levelNumber);
} // namespace CourseBuilder
