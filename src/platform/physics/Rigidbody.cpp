/*
 * Keeps a body's settings and velocities in fields and hands them to its Bullet body. A changed
 * setting goes into its field first and then through PhysicsWorld::ConfigureBody, while
 * velocities, forces and torques act on the btRigidBody directly. Velocity reads come from Bullet
 * while the body is dynamic and from the fields otherwise, so the fields may lag behind a moving
 * body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {
// Null both when there is no Bullet body and when it is kinematic, so one test covers both cases.
btRigidBody* DynamicBody(const Rigidbody& rb) {
    btRigidBody* body = PhysicsWorld::Instance().BodyOf(rb);
    return body && !body->isStaticOrKinematicObject() ? body : nullptr;
}
} // namespace

// Velocities go through the getters because the other's fields may be stale while Bullet moves it.
// _bodyCollider stays empty: the Bullet object belongs to the original.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), _mass(other._mass), _isKinematic(other._isKinematic), _useGravity(other._useGravity),
      _drag(other._drag), _angularDrag(other._angularDrag), _constraints(other._constraints),
      _velocity(other.velocity()), _angularVelocity(other.angularVelocity()) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsWorld::Instance().AttachRigidbody(*this);
}
void Rigidbody::OnDisable() {
    PhysicsWorld::Instance().DetachRigidbody(*this);
}

void Rigidbody::SetMass(float value) {
    // Clamped before the comparison, so repeated calls with 0 return early. Bullet treats mass 0
    // as immovable.
    value = std::max(value, 1e-7f);
    if (_mass == value) return;
    _mass = value;
    PhysicsWorld::Instance().ConfigureBody(*this);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (_isKinematic == value) return;
    _isKinematic = value;
    // Once the body is kinematic the getters answer from these fields, which would otherwise
    // report an old speed.
    if (value) _velocity = _angularVelocity = Vec3::zero;
    PhysicsWorld::Instance().ConfigureBody(*this);
}

void Rigidbody::SetUseGravity(bool value) {
    if (_useGravity == value) return;
    _useGravity = value;
    PhysicsWorld::Instance().ConfigureBody(*this);
}

void Rigidbody::SetDrag(float value) {
    _drag = std::max(0.0f, value);
    PhysicsWorld::Instance().ConfigureBody(*this);
}

void Rigidbody::SetAngularDrag(float value) {
    _angularDrag = std::max(0.0f, value);
    PhysicsWorld::Instance().ConfigureBody(*this);
}

void Rigidbody::SetConstraints(int flags) {
    // Drops bits outside the six axes: FreezeAll is 126, so 129 (128 + 1) becomes 0.
    _constraints = flags & FreezeAll;
    PhysicsWorld::Instance().ConfigureBody(*this);
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* body = DynamicBody(*this)) return FromBt(body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    _velocity = value;
    if (btRigidBody* body = DynamicBody(*this)) {
        body->setLinearVelocity(ToBt(value));
        // Setting a velocity does not wake a sleeping body, and Bullet does not move one that
        // sleeps.
        body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* body = DynamicBody(*this)) return FromBt(body->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    _angularVelocity = value;
    if (btRigidBody* body = DynamicBody(*this)) {
        body->setAngularVelocity(ToBt(value));
        body->activate(true);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // BodyOf rather than DynamicBody, so a kinematic body also reports its shape's centre.
    if (btRigidBody* body = PhysicsWorld::Instance().BodyOf(*this))
        return FromBt(body->getCenterOfMassPosition());
    return transform()->position();
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = DynamicBody(*this);
    return body && !body->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = DynamicBody(*this)) body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* body = DynamicBody(*this);
    if (!body) return;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        body->applyCentralForce(f); // cleared after the next fixed step
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass again: mass 2 and acceleration 3 give force 6, hence 3.
        body->applyCentralForce(f * _mass);
        break;
    case ForceMode::Impulse:
        body->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // setLinearVelocity ignores the linear factor, so frozen axes are masked here; the force
        // and impulse calls apply it themselves.
        body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
        break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* body = DynamicBody(*this);
    if (!body) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body->applyTorque(t);
        break;
    case ForceMode::Acceleration: {
        // Torque that gives this angular acceleration: the world inertia tensor times it.
        btMatrix3x3 invInertia = body->getInvInertiaTensorWorld();
        // A zero determinant means the tensor has no inverse, so no torque is added.
        if (invInertia.determinant() != 0.0f) body->applyTorque(invInertia.inverse() * t);
        break;
    }
    case ForceMode::Impulse:
        body->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
        break;
    }
    body->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    btRigidBody* body = DynamicBody(*this);
    if (!body) return;
    Vector3 centre = FromBt(body->getCenterOfMassPosition());
    float distance = glm::length(centre - explosionPosition);
    // Beyond the radius the falloff would turn negative and pull. Inside it, force 100 at distance
    // 4 of radius 10 gives 100 * (1 - 0.4) = 60.
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    // Only the direction uses the shifted point; the falloff above is measured from the real one.
    Vector3 from = explosionPosition - Vec3::up * upwardsModifier;
    Vector3 away = centre - from;
    float length = glm::length(away);
    // A centre on top of the shifted point has no direction to normalize, so the push goes
    // straight up.
    Vector3 direction = length > 1e-6f ? away / length : Vec3::up;
    AddForce(direction * (explosionForce * falloff), mode);
}
