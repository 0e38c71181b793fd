#pragma once
// A box of the given size, centred at center (both in the object's local space, before scaling).
#include "platform/physics/Collider.h"

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other) = default;

    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& value);
    // Full edge lengths; negative values count as their magnitude.
    Vector3 size() const { return _size; }
    void SetSize(const Vector3& value);

protected:
    btCollisionShape* CreateShape(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return _center; }

private:
    Vector3 _center{0.0f};
    Vector3 _size{1.0f};
};
