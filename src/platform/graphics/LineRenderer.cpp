/*
 * Stores a line's points and answers questions about them: width and colour along the line, world
 * positions, and boxes in either space. Points stay in the space they were given in, and
 * conversion through the transform happens only when the other space is asked for.
 */
#include "platform/graphics/LineRenderer.h"

#include "platform/Debug.h"
#include "platform/Mathf.h"
#include "platform/Transform.h"

#include <algorithm>

void LineRenderer::SetPositionCount(int count) {
    _positions.resize(static_cast<size_t>(std::max(0, count)), Vec3::zero);
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer: position index " + std::to_string(index) + " is out of range (" +
                        std::to_string(positionCount()) + " positions)");
        return Vec3::zero;
    }
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer: position index " + std::to_string(index) + " is out of range (" +
                        std::to_string(positionCount()) + " positions)");
        return;
    }
    _positions[static_cast<size_t>(index)] = position;
}

float LineRenderer::WidthAt(float t) const {
    return Mathf::Lerp(_startWidth, _endWidth, t);
}
Color LineRenderer::ColorAt(float t) const {
    return Color::Lerp(_startColor, _endColor, t);
}

Vector3 LineRenderer::WorldPosition(int index) const {
    // A bad index logs in GetPosition and yields zero, which is still transformed when the line is
    // in object space.
    Vector3 p = GetPosition(index);
    return _useWorldSpace ? p : transform()->TransformPoint(p);
}

namespace {
Bounds AroundPoints(const std::vector<Vector3>& points, float pad) {
    if (points.empty()) return Bounds();
    // Starts from the first point because a default box sits at the origin and would stretch the
    // result to include it.
    Bounds b(points[0], Vector3(0.0f));
    for (const Vector3& p : points)
        b.Encapsulate(p);
    b.extents += Vector3(pad);
    return b;
}
} // namespace

Bounds LineRenderer::bounds() const {
    // Widths 1 and 3 pad by 1.5 on each side, half the ribbon at its widest.
    Bounds b = AroundPoints(_positions, std::max(_startWidth, _endWidth) * 0.5f);
    return _useWorldSpace ? b : b.Transformed(transform()->localToWorldMatrix());
}

Bounds LineRenderer::localBounds() const {
    Bounds b = AroundPoints(_positions, std::max(_startWidth, _endWidth) * 0.5f);
    // World-space points are boxed first and the box is then converted, so under rotation the
    // result can be larger than a tight box around the converted points.
    return _useWorldSpace ? b.Transformed(transform()->worldToLocalMatrix()) : b;
}
