#pragma once
// A stroke drawn flat on the user interface: a band through its points, built as two vertices per point.
// Each point's cross-bar is turned 45 degrees from the stroke's direction rather than standing square to
// it, so the band is lineWidth × sin 45° (about 0.707 × lineWidth) thick in every direction and its ends
// are cut at a slant. Fewer than two points draw nothing.
#include "platform/Math.h"
#include "platform/ui/Graphic.h"

#include <vector>

class CanvasLine : public Graphic {
public:
    CanvasLine() = default;
    CanvasLine(const CanvasLine& other) = default;

    // The stroke in the line's local canvas coordinates; the vertices are rebuilt before the next draw.
    void SetPositions(std::vector<Vector2> points);
    void SetWidth(float width);
    // The angle of the cross-bar for the segment a -> b: its direction in degrees plus 45.
    static float GetRelativeAngle(const Vector2& a, const Vector2& b);

    std::vector<Vector2> positions;
    float lineWidth = 20.0f;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void DrawLineVertices(const Vector2& point, VertexHelper& vh, float angle) const;
};
