#pragma once
// An axis-aligned box given by its centre and half-size, in whatever space its owner says.
#include "platform/Math.h"

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f}; // half the size on each axis, never negative

    constexpr Bounds() = default;
    // size is the full edge length on each axis.
    Bounds(const Vector3& centre, const Vector3& size) : center(centre), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max);

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grows the box just enough to hold the point / the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Inclusive of the faces.
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // The axis-aligned box around this box's eight corners after the transform.
    Bounds Transformed(const Matrix4x4& matrix) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};
