#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

void BoxCollider::SetCenter(const Vector3& value) {
    if (_center == value) return;
    _center = value;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
    if (_size == value) return;
    _size = value;
    ShapeChanged();
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& scale) const {
    Vector3 half = glm::max(glm::abs(_size) * scale * 0.5f, Vector3(1e-4f));
    auto* box = new btBoxShape(detail::ToBt(half));
    // Bullet keeps the margin inside a box; a thin box needs a thinner margin to stay a box.
    float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
    return box;
}
