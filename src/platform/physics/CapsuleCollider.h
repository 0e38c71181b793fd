#pragma once
// A capsule along one local axis (direction 0 = x, 1 = y, 2 = z). height is the full length including
// both caps; a height at or below twice the radius makes a sphere. The radius scales with the larger of
// the two other axes of the scale, the height with the capsule's own axis.
#include "platform/physics/Collider.h"

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider& other) = default;

    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& value);
    float radius() const { return _radius; }
    void SetRadius(float value);
    float height() const { return _height; }
    void SetHeight(float value);
    int direction() const { return _direction; }
    // 0, 1 or 2; anything else is refused with an error.
    void SetDirection(int axis);

protected:
    btCollisionShape* CreateShape(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return _center; }

private:
    Vector3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};
