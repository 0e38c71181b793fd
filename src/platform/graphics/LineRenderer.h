#pragma once
// A polyline drawn as a camera-facing ribbon through its positions. Positions are world-space when
// useWorldSpace() (the default), otherwise in the object's own space. Width and colour run from the
// start values at the first position to the end values at the last; loop() joins the last to the first.
#include "platform/Math.h"
#include "platform/graphics/Renderer.h"

#include <vector>

class LineRenderer final : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Growing adds points at the origin; shrinking drops the last ones.
    void SetPositionCount(int count);
    const std::vector<Vector3>& positions() const { return _positions; }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    // An index outside [0, positionCount()) logs an error; Get then returns zero, Set changes nothing.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);

    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool value) { _useWorldSpace = value; }
    bool loop() const { return _loop; }
    void SetLoop(bool value) { _loop = value; }

    float startWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    float endWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width; }
    // Sets both widths.
    void SetWidth(float width) { _startWidth = _endWidth = width; }
    Color startColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    Color endColor() const { return _endColor; }
    void SetEndColor(const Color& color) { _endColor = color; }
    // Sets both colours.
    void SetColor(const Color& color) { _startColor = _endColor = color; }

    // t = 0 at the first position, 1 at the last.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    // Position index in world space, whichever space the line is kept in.
    Vector3 WorldPosition(int index) const;

    // Box around the positions padded by half the widest width, in world / the object's space.
    Bounds bounds() const override;
    Bounds localBounds() const override;

private:
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 1.0f;
    float _endWidth = 1.0f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
};
