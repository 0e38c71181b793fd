/*
 * Supplies Bullet with a sphere shape and reports changes of centre or radius through
 * ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

void SphereCollider::SetCenter(const Vector3& value) {
    if (_center == value) return;
    _center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    if (_radius == value) return;
    _radius = value;
    ShapeChanged();
}

btCollisionShape* SphereCollider::CreateShape(const Vector3& scale) const {
    float s = std::max({scale.x, scale.y, scale.z});
    // Radius 0.5 under scale (1, 2, 3) gives 1.5; the floor keeps a zero radius from giving an
    // empty shape.
    return new btSphereShape(std::max(std::fabs(_radius) * s, 1e-4f));
}
