/*
 * Connects a component's enabled state to its presence in the physics world. Enabling adds the
 * collider and disabling removes it, and a slot of -1 means it is not in the world, where shape
 * changes trigger no rebuild and bounds fall back to a point.
 */
#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// The slot is not copied, so the copy starts outside the world even when the source is in it.
Collider::Collider(const Collider& other) : Behaviour(other), _isTrigger(other._isTrigger) {}

Collider::~Collider() {
    // Normally OnDisable has taken it out already.
    if (_slot >= 0) detail::PhysicsWorld::Instance().RemoveCollider(*this, false);
}

void Collider::SetIsTrigger(bool value) {
    if (_isTrigger == value) return;
    _isTrigger = value;
    detail::PhysicsWorld::Instance().SetTrigger(*this);
}

Bounds Collider::bounds() const {
    Vector3 min, max;
    if (_slot >= 0 && detail::PhysicsWorld::Instance().ColliderAabb(*this, min, max))
        return Bounds::FromMinMax(min, max);
    return Bounds(transform()->position(), Vec3::zero);
}

// Starts at the collider's own object and climbs; a disabled Rigidbody is passed over, so one
// further up can still be found.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    detail::PhysicsWorld::Instance().AddCollider(*this);
}

void Collider::OnDisable() {
    detail::PhysicsWorld::Instance().RemoveCollider(*this, true);
}

void Collider::ShapeChanged() {
    if (_slot >= 0) detail::PhysicsWorld::Instance().RebuildCollider(*this);
}
