#include "platform/graphics/Bounds.h"

#include <glm/common.hpp>

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
}

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    Vector3 lo = glm::min(min, max);
    Vector3 hi = glm::max(min, max);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::Contains(const Vector3& point) const {
    Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 aLo = min(), aHi = max(), bLo = other.min(), bHi = other.max();
    return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z &&
           aHi.z >= bLo.z;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    // Centre moves with the full transform; the extents along each world axis are the sums of the absolute
    // projections of the box's axes (exact for the box of the eight corners).
    Bounds out;
    out.center = Vector3(matrix * Vector4(center, 1.0f));
    Matrix4x4 m = matrix;
    for (int row = 0; row < 3; ++row) {
        float e = 0.0f;
        for (int col = 0; col < 3; ++col)
            e += glm::abs(m[col][row]) * extents[col];
        out.extents[row] = e;
    }
    return out;
}
