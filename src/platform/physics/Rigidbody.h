#pragma once
// Makes its object a physics body. The body's shape is the first enabled collider on the same object;
// colliders on child objects move with the object but add nothing to its mass or contacts with dynamic
// bodies. A kinematic body goes where its Transform is put; a dynamic one is moved by gravity, forces
// and contacts, and its pose is written back to the Transform after every physics step (moving the
// Transform by hand teleports it). A Rigidbody without a collider on its own object does not move.
#include "platform/Component.h"
#include "platform/Math.h"

class Collider;
class Transform;
namespace detail {
class PhysicsWorld;
}

class Rigidbody final : public Component {
public:
    enum class ForceMode {
        Force,          // mass × length / s², spread over the next fixed step
        Acceleration,   // length / s², over the next fixed step, ignoring mass
        Impulse,        // mass × length / s, at once
        VelocityChange, // length / s, at once, ignoring mass
    };
    // Bits for SetConstraints: axes a dynamic body may not move along or turn about.
    enum Constraints : int {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };

    Rigidbody() = default;
    // Copies the settings (and the velocities); the copy gets its own Bullet body when it wakes.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return _mass; }
    // Clamped to at least 1e-7.
    void SetMass(float value);
    bool isKinematic() const { return _isKinematic; }
    // Switching to dynamic starts the body moving from where its Transform is, under gravity and forces.
    void SetIsKinematic(bool value);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value);
    // Per-step slow-down: every fixed step the velocity is multiplied by 1 / (1 + drag × fixedDeltaTime).
    float drag() const { return _drag; }
    void SetDrag(float value);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float value);
    int constraints() const { return _constraints; }
    void SetConstraints(int flags);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);
    // The shape's centre in world space (where forces without a point act).
    Vector3 worldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    // Forces and torques act on dynamic bodies only; kinematic bodies and bodies without a collider
    // ignore them. For torques, VelocityChange adds to the angular velocity directly.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from point: full force at the point, falling linearly to zero at radius (radius 0
    // means no falloff); bodies whose centre lies beyond radius are untouched. The push is directed from
    // the point shifted down by upwardsModifier, so a positive modifier throws bodies upwards.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    int _constraints = None;
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
    Ref<Collider> _bodyCollider; // the collider whose Bullet object is this body, while there is one
};
