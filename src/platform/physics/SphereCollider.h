#pragma once
// A sphere; under a non-uniform scale its radius grows with the largest axis of the scale.
#include "platform/physics/Collider.h"

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider& other) = default;

    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& value);
    float radius() const { return _radius; }
    void SetRadius(float value);

protected:
    btCollisionShape* CreateShape(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return _center; }

private:
    Vector3 _center{0.0f};
    float _radius = 0.5f;
};
