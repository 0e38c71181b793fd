#pragma once
// A smooth path through control points given in world space.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every control point, never forms a
// cusp or a loop inside a segment however unevenly the points are spaced, and leaves its first and last
// points in a straight line (mirrored phantom points stand in for the missing neighbours). Two points
// make a straight line; repeated consecutive points count once.
//
// Sampling is by arc length: percent 0 is the first point, 1 the last, and equal steps in percent cover
// equal distances along the curve. Each sample carries a frame: forward along the tangent, right level
// with the ground (perpendicular to forward and world up), and up perpendicular to both, so a road built
// on the frame never banks. Where the path runs straight up or down, right falls back to world right.
//
// Control points do not move with this object's transform. Queries rebuild the sampling tables lazily
// after the points change; the cost of a rebuild grows with the path's length (a few samples per unit).
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <vector>

class SplineComputer : public Component {
public:
    struct Sample {
        Vector3 position{0.0f};
        Vector3 forward{0.0f, 0.0f, 1.0f};
        Vector3 up{0.0f, 1.0f, 0.0f};
        Vector3 right{1.0f, 0.0f, 0.0f};
        double percent = 0.0;

        // Looks along forward with up as up.
        Quaternion rotation() const;
    };

    SplineComputer() = default;
    SplineComputer(const SplineComputer&) = default;

    void SetPoints(std::vector<Vector3> worldPoints);
    const std::vector<Vector3>& points() const { return _points; }
    int pointCount() const { return static_cast<int>(_points.size()); }
    // World position of control point index; an index out of range is logged as an error and clamped
    // (a path without points answers its object's position).
    Vector3 GetPoint(int index) const;
    void SetPoint(int index, const Vector3& worldPosition);

    // Arc length of the whole curve in world units.
    float length() const;
    // The point and frame at percent (clamped to [0, 1]) of the curve's length.
    Sample Evaluate(double percent) const;
    Vector3 EvaluatePosition(double percent) const;
    // Percent of the point on the curve nearest to worldPoint.
    double Project(const Vector3& worldPoint) const;
    // Percent reached by moving distance world units along the curve from fromPercent (negative moves
    // back); clamped to [0, 1], and within 0.1 mm of an end it is that end.
    double Travel(double fromPercent, float distance) const;
    // Distance along the curve from its start to percent.
    float DistanceAt(double percent) const;

    // Rebuilds the sampling tables now instead of at the next query.
    void Rebuild();
    // Grows whenever the control points change; lets dependants (meshes, followers) notice.
    uint64_t version() const { return _version; }

private:
    struct Segment {
        Vector3 a, b, c, d; // position(u) = ((a u + b) u + c) u + d for u in [0, 1]
    };
    struct Table {
        std::vector<Segment> segments;
        std::vector<double> param; // segment index + u at each sample
        std::vector<double> distance;
        std::vector<Vector3> position;
        Vector3 single{0.0f}; // the one distinct point when there are no segments
        bool hasPoint = false;
        bool valid = false;
    };

    static double Speed(const Segment& segment, double u);
    static double ArcLength(const Segment& segment, double from, double to);
    const Table& table() const;
    Vector3 PositionAtParam(double param) const;
    Vector3 TangentAtParam(double param) const;
    double ParamAtPercent(double percent) const;

    std::vector<Vector3> _points;
    uint64_t _version = 0;
    mutable Table _table;
};
