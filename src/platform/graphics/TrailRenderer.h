#pragma once
// A ribbon left behind a moving object. Every LateUpdate (after the object has moved this frame) it drops
// points older than time() seconds of game time, then, while emitting, adds the object's world position
// when it lies at least minVertexDistance() from the newest point (the first point is always added).
// Points are world-space and stamped with the game time they were added. The renderer draws the points
// oldest to newest and, while emitting, joins the newest one to the object's current position; width and
// colour run from the end values at the oldest point to the start values at the object (WidthAt/ColorAt).
#include "platform/Math.h"
#include "platform/graphics/Renderer.h"

#include <vector>

class TrailRenderer final : public Renderer {
public:
    struct Point {
        Vector3 position;
        float time; // Time::GameTime() when added
    };

    TrailRenderer() = default;
    // Copies the settings; the copy starts without points (it would otherwise draw a ribbon from where the
    // original was to where the copy is placed).
    TrailRenderer(const TrailRenderer& other);

    // While false no points are added; the existing ones still age out.
    bool emitting() const { return _emitting; }
    void SetEmitting(bool value) { _emitting = value; }
    // Lifetime of a point, seconds of game time (at least 0).
    float time() const { return _time; }
    void SetTime(float seconds);
    float minVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance);

    Color startColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    Color endColor() const { return _endColor; }
    void SetEndColor(const Color& color) { _endColor = color; }
    float startWidth() const { return _startWidth; }
    void SetStartWidth(float width) { _startWidth = width; }
    float endWidth() const { return _endWidth; }
    void SetEndWidth(float width) { _endWidth = width; }

    // Oldest first.
    const std::vector<Point>& points() const { return _points; }
    int positionCount() const { return static_cast<int>(_points.size()); }
    // Removes every point (after a teleport, so no ribbon is drawn across the jump).
    void Clear() { _points.clear(); }

    // t = 0 at the head (the object), 1 at the oldest point.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    // World-space box around the points and the object, padded by half the widest width.
    Bounds bounds() const override;
    // That box brought into the object's space.
    Bounds localBounds() const override;

protected:
    void LateUpdate() override;

private:
    bool _emitting = true;
    float _time = 5.0f;
    float _minVertexDistance = 0.1f;
    Color _startColor = Color::White();
    Color _endColor = Color::White();
    float _startWidth = 1.0f;
    float _endWidth = 1.0f;
    std::vector<Point> _points;
};
