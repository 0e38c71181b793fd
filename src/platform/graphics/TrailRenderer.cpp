/*
 * Keeps a time-ordered list of world positions, trimmed and extended once per LateUpdate, and
 * derives the ribbon's width, colour and bounds from its settings.
 */
#include "platform/graphics/TrailRenderer.h"

#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>
#include <glm/geometric.hpp>

// The point list is deliberately left out of the initialisers.
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other), _emitting(other._emitting), _time(other._time),
      _minVertexDistance(other._minVertexDistance), _startColor(other._startColor),
      _endColor(other._endColor), _startWidth(other._startWidth), _endWidth(other._endWidth) {}

void TrailRenderer::SetTime(float seconds) {
    _time = std::max(0.0f, seconds);
}
void TrailRenderer::SetMinVertexDistance(float distance) {
    _minVertexDistance = std::max(0.0f, distance);
}

float TrailRenderer::WidthAt(float t) const {
    return Mathf::Lerp(_startWidth, _endWidth, t);
}
Color TrailRenderer::ColorAt(float t) const {
    return Color::Lerp(_startColor, _endColor, t);
}

void TrailRenderer::LateUpdate() {
    float now = Time::GameTime();
    // Points are in time order, so the expired ones form a prefix.
    auto firstAlive =
        std::find_if(_points.begin(), _points.end(), [&](const Point& p) { return now - p.time < _time; });
    _points.erase(_points.begin(), firstAlive);
    if (!_emitting) return;
    Vector3 here = transform()->position();
    // Tests for an empty list first because back() needs an element. A minimum distance of 0 adds
    // a point every update, even at rest.
    if (_points.empty() || glm::distance(_points.back().position, here) >= _minVertexDistance)
        _points.push_back({here, now});
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform()->position(), Vector3(0.0f));
    for (const Point& p : _points)
        b.Encapsulate(p.position);
    float pad = std::max(_startWidth, _endWidth) * 0.5f;
    // Grows the box on all three axes, since the ribbon's width reaches past its centre line.
    b.extents += Vector3(pad);
    return b;
}

Bounds TrailRenderer::localBounds() const {
    return bounds().Transformed(transform()->worldToLocalMatrix());
}
