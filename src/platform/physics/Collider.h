#pragma once
// A volume in the physics world, following its object's Transform (position, rotation and lossy scale).
// A trigger reports overlaps instead of blocking: OnTriggerEnter / OnTriggerExit go to the behaviours of
// both objects of a pair, each hearing the other side's collider.
//
// Trigger rules:
// - A pair reports only when at least one side is a trigger and at least one side belongs to a Rigidbody
//   (kinematic or not; the Rigidbody may sit on the collider's object or any parent). Two colliders
//   without a Rigidbody never report, nor do two parts of the same Rigidbody.
// - Besides the collider's own object, the object carrying the Rigidbody hears the contact as well when
//   that is a different (parent) object.
// - Overlaps are worked out after each fixed physics step; no game code runs inside the step.
// - A collider that leaves the world while overlapping (disabled, its object deactivated or destroyed)
//   makes the other side hear OnTriggerExit at once; the leaving side hears nothing.
// - Changing an object's layer changes nothing about overlaps that already exist.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/graphics/Bounds.h"

#include <memory>

class Rigidbody;
class btCollisionShape;
namespace detail {
class PhysicsWorld;
}

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);
    // World-space box around the shape at the Transform's current pose; empty (size zero at the object's
    // position) while the collider is not in the world.
    Bounds bounds() const;
    // The live Rigidbody on this object or its nearest parent that has one, or nullptr.
    Rigidbody* attachedRigidbody() const;

protected:
    Collider() = default;
    Collider(const Collider& other);

    void OnEnable() override;
    void OnDisable() override;

    // A new Bullet shape for the given (non-negative) lossy scale, or nullptr when there is nothing to
    // collide with (a mesh collider without points).
    virtual btCollisionShape* CreateShape(const Vector3& scale) const = 0;
    // Offset of the shape from the object's origin, in the object's unscaled local axes before scaling.
    virtual Vector3 shapeCenter() const { return Vec3::zero; }
    // Derived classes call this when a setting that shapes the volume changes.
    void ShapeChanged();

private:
    friend class detail::PhysicsWorld;
    bool _isTrigger = false;
    int _slot = -1; // index in the world's collider table while in the world
};
