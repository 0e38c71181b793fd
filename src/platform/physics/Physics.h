#pragma once
// Scene queries and settings of the physics world. Queries first bring moved colliders up to date, so
// they see Transforms as they are now, not as at the last physics step.
#include "platform/Math.h"
#include "platform/Mathf.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <vector>

class Collider;

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Units per second squared; (0, -9.81, 0) unless changed. Ropes fall with it too.
    static Vector3 gravity();
    static void SetGravity(const Vector3& value);

    // The nearest collider along the ray within maxDistance whose object's layer is in layerMask.
    // Triggers count only with includeTriggers; a collider that contains the origin is not hit.
    // Fills hit (when given) and returns true on a hit. A zero direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit* hit = nullptr, bool includeTriggers = false);
    // As above against DefaultRaycastLayers.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity);

    // Colliders overlapping the sphere whose object's layer is in layerMask, each once, in a fixed order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = AllLayers, bool includeTriggers = false);

    // Pushes moved Transforms to the physics world now (the step and the queries do it by themselves).
    static void SyncTransforms();

    // A number that grows whenever a query against the layers in layerMask may answer differently: a
    // collider on one of them came, went, moved or changed, or any object changed its layer. Between two
    // equal readings (each taken after SyncTransforms) the same ray finds the same nearest point at the
    // same distance, so a caller that casts it every frame can keep its last answer. (Of several colliders
    // hit at exactly that distance, the one reported may differ.)
    static uint64_t QueryVersion(int layerMask);
};
