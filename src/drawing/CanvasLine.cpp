/*
 * Rebuilds the whole band from the stored points whenever its vertices are dirty; the setters only
 * store a value and mark them so.
 */
#include "drawing/CanvasLine.h"

#include <cmath>
#include <numbers>

void CanvasLine::SetPositions(std::vector<Vector2> points) {
    positions = std::move(points);
    SetVerticesDirty();
}

void CanvasLine::SetWidth(float width) {
    lineWidth = width;
    SetVerticesDirty();
}

float CanvasLine::GetRelativeAngle(const Vector2& a, const Vector2& b) {
    constexpr float radToDeg = 180.0f / std::numbers::pi_v<float>;
    return std::atan2(b.y - a.y, b.x - a.x) * radToDeg + 45.0f;
}

void CanvasLine::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const size_t n = positions.size();
    // The old vertices are already cleared here, so shortening a stroke to one point makes it
    // vanish.
    if (n < 2) return;
    float angle = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        // The last point keeps the angle of the segment before it.
        if (i + 1 < n) angle = GetRelativeAngle(positions[i], positions[i + 1]);
        DrawLineVertices(positions[i], vh, angle);
    }
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        // Point i owns vertices 2i and 2i + 1. For i = 1 the two triangles are 2, 3, 5 and 5, 4,
        // 2.
        vh.AddTriangle(2 * i, 2 * i + 1, 2 * i + 3);
        vh.AddTriangle(2 * i + 3, 2 * i + 2, 2 * i);
    }
}

void CanvasLine::DrawLineVertices(const Vector2& point, VertexHelper& vh, float angle) const {
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    // Half the bar on each side of the point: a width of 20 puts each vertex 10 away.
    const Vector2 half(std::cos(radians) * lineWidth * 0.5f, std::sin(radians) * lineWidth * 0.5f);
    const Color c = color();
    vh.AddVert(Vector3(point - half, 0.0f), c, Vector2(0.0f));
    vh.AddVert(Vector3(point + half, 0.0f), c, Vector2(0.0f));
}
