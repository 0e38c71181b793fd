/*
 * Runs a smooth curve through a list of world points and answers queries by percent, a 0 to 1
 * fraction of arc length rather than of point index. Editing the points only marks the cached
 * table invalid; the next query rebuilds it, even though that query is const. The table holds one
 * cubic per segment plus running samples of distance, param and position. Evaluate turns a percent
 * into a param through the distances, then reads the cubic there, while Project goes the other
 * way, from a world point to a percent.
 */
#include "platform/spline/SplineComputer.h"

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
// Density of the arc-length table: about one sample per this many world units, within limits per
// segment so short segments still bend smoothly and very long ones stay bounded. Between samples the
// arc length is integrated exactly enough (Gauss-Legendre) that the spacing only affects Project.
constexpr float SampleSpacing = 0.25f;
// The spacing alone would give a 0.5 unit segment 2 samples, so it gets 8; the upper limit is
// reached at 1024 units.
constexpr int MinSamplesPerSegment = 8;
constexpr int MaxSamplesPerSegment = 4096;
// A follower this close to an end (in world units) is at the end: float sums never leave it a hair short.
constexpr double EndSnap = 1e-4;

// The square root is what makes the spline centripetal: points 4 units apart are 2 knots apart.
// Coinciding points give 0, which SegmentTangents would divide by, so table() drops them
// beforehand.
float Knot(const Vector3& a, const Vector3& b) {
    return std::sqrt(glm::length(b - a));
}

// Hermite form of the centripetal Catmull-Rom segment from p1 to p2.
void SegmentTangents(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, Vector3& m1,
                     Vector3& m2) {
    // Multiplying by t12 rescales the tangents to a segment whose u runs from 0 to 1. With equal
    // knot gaps m1 reduces to (p2 - p0) / 2, the ordinary Catmull-Rom tangent.
    float t01 = Knot(p0, p1), t12 = Knot(p1, p2), t23 = Knot(p2, p3);
    m1 = (p2 - p1) + t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12));
    m2 = (p2 - p1) + t12 * ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23));
}

// Expects a unit forward; the length of the cross product is then the sine of its angle to the
// vertical, near 0 when it points straight up or down.
Vector3 LevelRight(const Vector3& forward) {
    Vector3 right = glm::cross(Vec3::up, forward);
    float len = glm::length(right);
    if (len > 1e-4f) return right / len;
    // Straight up or down: any horizontal right will do; keep world right.
    right = Vec3::right - forward * glm::dot(forward, Vec3::right);
    return glm::normalize(right);
}
} // namespace

// Length of the cubic's derivative: world units per unit of u, with u local to the segment.
double SplineComputer::Speed(const Segment& g, double u) {
    float uf = static_cast<float>(u);
    return glm::length((3.0f * g.a * uf + 2.0f * g.b) * uf + g.c);
}

double SplineComputer::ArcLength(const Segment& g, double from, double to) {
    // Three-point Gauss-Legendre: over one short sample interval its error is negligible.
    constexpr double x = 0.7745966692414834, wEdge = 5.0 / 9.0, wMid = 8.0 / 9.0;
    // The weights add up to 2, hence the factor half: at a constant speed of 4, from 0 to 0.5
    // gives 0.25 * 2 * 4 = 2.
    double mid = 0.5 * (from + to), half = 0.5 * (to - from);
    return half *
           (wEdge * Speed(g, mid - half * x) + wMid * Speed(g, mid) + wEdge * Speed(g, mid + half * x));
}

Quaternion SplineComputer::Sample::rotation() const {
    return Mathf::LookRotation(forward, up);
}

void SplineComputer::SetPoints(std::vector<Vector3> worldPoints) {
    _points = std::move(worldPoints);
    _table.valid = false;
    // Rises with each accepted edit, while Rebuild leaves it alone because the points are the
    // same.
    _version++;
}

Vector3 SplineComputer::GetPoint(int index) const {
    // Must come before the range check, whose clamp would have an upper bound of -1 on an empty
    // list.
    if (_points.empty()) {
        Debug::LogError("SplineComputer on '" + name() + "' has no points");
        return transform()->position();
    }
    if (index < 0 || index >= pointCount()) {
        Debug::LogError("SplineComputer on '" + name() + "': point " + std::to_string(index) + " of " +
                        std::to_string(pointCount()));
        // Reading falls back to the nearest end, so index 7 of 3 points gives point 2; SetPoint
        // ignores such an index instead.
        index = std::clamp(index, 0, pointCount() - 1);
    }
    return _points[index];
}

void SplineComputer::SetPoint(int index, const Vector3& worldPosition) {
    if (index < 0 || index >= pointCount()) {
        Debug::LogError("SplineComputer on '" + name() + "': cannot set point " + std::to_string(index) +
                        " of " + std::to_string(pointCount()));
        return;
    }
    _points[index] = worldPosition;
    _table.valid = false;
    _version++;
}

// Pays for the table now instead of at the next query.
void SplineComputer::Rebuild() {
    _table.valid = false;
    table();
}

// The returned reference is to the cache itself, so its contents change at the first query after
// an edit.
const SplineComputer::Table& SplineComputer::table() const {
    if (_table.valid) return _table;
    Table& t = _table;
    t = Table{};
    std::vector<Vector3> p;
    // Compares with the last point kept, so the points A, A, B make one segment. Segment numbers
    // therefore need not match indices into _points.
    for (const Vector3& v : _points)
        if (p.empty() || glm::length(v - p.back()) > 1e-6f) p.push_back(v);
    t.hasPoint = !p.empty();
    if (t.hasPoint) t.single = p.front();

    size_t n = p.size();
    if (n >= 2) {
        for (size_t i = 0; i + 1 < n; ++i) {
            Vector3 p1 = p[i], p2 = p[i + 1];
            // The ends lack an outer neighbour, so one is mirrored: from 0 to 3 the outer points
            // are -3 and 6. Two points thus give a straight line at even speed.
            Vector3 p0 = i > 0 ? p[i - 1] : 2.0f * p1 - p2;
            Vector3 p3 = i + 2 < n ? p[i + 2] : 2.0f * p2 - p1;
            Vector3 m1, m2;
            SegmentTangents(p0, p1, p2, p3, m1, m2);
            // Coefficients a, b, c, d of a*u^3 + b*u^2 + c*u + d; u = 0 gives p1 and u = 1 gives
            // p2.
            t.segments.push_back({2.0f * (p1 - p2) + m1 + m2, -3.0f * (p1 - p2) - 2.0f * m1 - m2, m1, p1});
        }
        // The three sample arrays share one index. A param is the segment number plus u, so 2.5 is
        // u = 0.5 in the third segment.
        t.param.push_back(0.0);
        t.distance.push_back(0.0);
        t.position.push_back(p.front());
        for (size_t s = 0; s < t.segments.size(); ++s) {
            float chord = glm::length(p[s + 1] - p[s]);
            // A chord of 3 units takes 12 steps; one of 1 unit would take 4 and is raised to 8.
            int steps = std::clamp(static_cast<int>(std::ceil(chord / SampleSpacing)), MinSamplesPerSegment,
                                   MaxSamplesPerSegment);
            const Segment& g = t.segments[s];
            for (int k = 1; k <= steps; ++k) {
                double u0 = static_cast<double>(k - 1) / steps, u = static_cast<double>(k) / steps;
                float uf = static_cast<float>(u);
                // The last sample takes the point itself, so rounding in the cubic cannot shift
                // it.
                Vector3 pos = k == steps ? p[s + 1] : ((g.a * uf + g.b) * uf + g.c) * uf + g.d;
                t.distance.push_back(t.distance.back() + ArcLength(g, u0, u));
                t.param.push_back(static_cast<double>(s) + u);
                t.position.push_back(pos);
            }
        }
    }
    t.valid = true;
    return t;
}

float SplineComputer::length() const {
    const Table& t = table();
    return t.distance.empty() ? 0.0f : static_cast<float>(t.distance.back());
}

Vector3 SplineComputer::PositionAtParam(double param) const {
    const Table& t = table();
    if (t.segments.empty()) return t.hasPoint ? t.single : transform()->position();
    // The end param equals the segment count; limiting s to the last segment turns it into u = 1
    // there. Negative params land on the start.
    size_t s = std::min(static_cast<size_t>(std::max(param, 0.0)), t.segments.size() - 1);
    float u = static_cast<float>(std::clamp(param - static_cast<double>(s), 0.0, 1.0));
    const Segment& g = t.segments[s];
    return ((g.a * u + g.b) * u + g.c) * u + g.d;
}

Vector3 SplineComputer::TangentAtParam(double param) const {
    const Table& t = table();
    if (t.segments.empty()) return Vec3::forward;
    size_t s = std::min(static_cast<size_t>(std::max(param, 0.0)), t.segments.size() - 1);
    float u = static_cast<float>(std::clamp(param - static_cast<double>(s), 0.0, 1.0));
    const Segment& g = t.segments[s];
    Vector3 d = (3.0f * g.a * u + 2.0f * g.b) * u + g.c;
    float len = glm::length(d);
    if (len > 1e-6f) return d / len;
    // A vanishing derivative (possible only at a sharp reversal): use the neighbouring chord.
    Vector3 chord = PositionAtParam(param + 1e-3) - PositionAtParam(param - 1e-3);
    // At an end of the spline PositionAtParam clamps one of the two params, so the chord covers
    // one side only.
    len = glm::length(chord);
    return len > 1e-9f ? chord / len : Vec3::forward;
}

double SplineComputer::ParamAtPercent(double percent) const {
    const Table& t = table();
    if (t.distance.size() < 2) return 0.0;
    double s = std::clamp(percent, 0.0, 1.0) * t.distance.back();
    auto it = std::upper_bound(t.distance.begin(), t.distance.end(), s);
    // upper_bound finds the first sample beyond s, so the one before starts the interval: with
    // distances 0, 2, 5 and s = 3, i is 1 and f is 1/3. At the full length it returns the end,
    // hence the limit on the next line.
    size_t i = it == t.distance.begin() ? 0 : static_cast<size_t>(it - t.distance.begin()) - 1;
    i = std::min(i, t.distance.size() - 2);
    double span = t.distance[i + 1] - t.distance[i];
    double f = span > 0.0 ? std::clamp((s - t.distance[i]) / span, 0.0, 1.0) : 0.0;
    // Refine the linear guess with Newton steps on the arc length inside this sample's segment.
    size_t seg = std::min(static_cast<size_t>(t.param[i]), t.segments.size() - 1);
    const Segment& g = t.segments[seg];
    // Measured from the segment of sample i, so an interval closing a segment ends at u = 1:
    // params 2.875 and 3.0 become 0.875 and 1.0.
    double u0 = t.param[i] - static_cast<double>(seg), u1 = t.param[i + 1] - static_cast<double>(seg);
    double u = u0 + f * (u1 - u0);
    for (int iteration = 0; iteration < 3; ++iteration) {
        double speed = Speed(g, u);
        if (speed < 1e-9) break;
        // The bracket is how far the guess overshoots s; dividing by speed turns that distance
        // into a step in u. The clamp keeps a wild step inside the interval.
        u = std::clamp(u - (t.distance[i] + ArcLength(g, u0, u) - s) / speed, u0, u1);
    }
    return static_cast<double>(seg) + u;
}

SplineComputer::Sample SplineComputer::Evaluate(double percent) const {
    Sample out;
    out.percent = std::clamp(percent, 0.0, 1.0);
    double param = ParamAtPercent(out.percent);
    out.position = PositionAtParam(param);
    out.forward = TangentAtParam(param);
    out.right = LevelRight(out.forward);
    // The order matters: forward +z with right +x gives +y, and swapping them would point down.
    out.up = glm::cross(out.forward, out.right);
    return out;
}

Vector3 SplineComputer::EvaluatePosition(double percent) const {
    return PositionAtParam(ParamAtPercent(percent));
}

// Checks each chord between neighbouring samples, so the cost grows with the spline's length. On a
// tie the earlier stretch wins.
double SplineComputer::Project(const Vector3& worldPoint) const {
    const Table& t = table();
    if (t.distance.size() < 2 || t.distance.back() <= 0.0) return 0.0;
    double bestDistance = t.distance.front();
    float best = Mathf::Infinity;
    for (size_t i = 0; i + 1 < t.position.size(); ++i) {
        Vector3 a = t.position[i], d = t.position[i + 1] - a;
        float dd = glm::dot(d, d);
        float f = dd > 0.0f ? Mathf::Clamp01(glm::dot(worldPoint - a, d) / dd) : 0.0f;
        Vector3 delta = worldPoint - (a + d * f);
        float d2 = glm::dot(delta, delta);
        if (d2 < best) {
            best = d2;
            // The fraction along the chord is applied to the arc length between the two samples.
            bestDistance = t.distance[i] + f * (t.distance[i + 1] - t.distance[i]);
        }
    }
    return std::clamp(bestDistance / t.distance.back(), 0.0, 1.0);
}

double SplineComputer::Travel(double fromPercent, float distance) const {
    float total = length();
    // Without length there is nowhere to travel, so the sign of distance alone picks the end.
    if (total <= 0.0f) return distance >= 0.0f ? 1.0 : 0.0;
    // On a spline of length 20, going 5 units from 0.25 gives 0.5; a negative distance goes back.
    double to =
        std::clamp(std::clamp(fromPercent, 0.0, 1.0) + static_cast<double>(distance) / total, 0.0, 1.0);
    // With a length of 10, 0.999995 is 0.00005 units short of the end and becomes exactly 1, so
    // callers can compare with 1.0.
    if ((1.0 - to) * total < EndSnap) return 1.0;
    if (to * total < EndSnap) return 0.0;
    return to;
}

float SplineComputer::DistanceAt(double percent) const {
    return static_cast<float>(std::clamp(percent, 0.0, 1.0) * static_cast<double>(length()));
}
