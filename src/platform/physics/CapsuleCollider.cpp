/*
 * Holds the capsule's dimensions and builds a Bullet shape from them on request. Each setter
 * stores a changed value first and then calls ShapeChanged, so a rebuild reads the new value;
 * setting an equal value costs no rebuild.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/Debug.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

void CapsuleCollider::SetCenter(const Vector3& value) {
    if (_center == value) return;
    _center = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    if (_radius == value) return;
    _radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (_height == value) return;
    _height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogError("CapsuleCollider: direction " + std::to_string(axis) + " is not 0, 1 or 2");
        return;
    }
    if (_direction == axis) return;
    _direction = axis;
    ShapeChanged();
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& scale) const {
    float along = scale[_direction];
    // The modulo picks the two axes other than the capsule's own: direction 2 gives 0 and 1.
    float across = std::max(scale[(_direction + 1) % 3], scale[(_direction + 2) % 3]);
    // The lower bound keeps the radius above zero when the radius or the scale is zero.
    float radius = std::max(std::fabs(_radius) * across, 1e-4f);
    float height = std::fabs(_height) * along;
    // Radius 0.5 and height 2 at scale 1 leave a straight part of 1. Scaling only the long axis by
    // 0.5 leaves 0, which becomes a sphere.
    float straight = height - 2.0f * radius; // Bullet's height is the distance between the caps' centres
    if (straight <= 0.0f) return new btSphereShape(radius);
    switch (_direction) {
    case 0:
        return new btCapsuleShapeX(radius, straight);
    case 2:
        return new btCapsuleShapeZ(radius, straight);
    default:
        return new btCapsuleShape(radius, straight);
    }
}
