/*
 * Tears the links of a rope that a line segment crosses, once or repeatedly while one end of the
 * segment drops. CutAt places both markers and starts DropMarker, which lowers the first one frame
 * by frame. Each step goes through CutAlongMarkers to CutSegment, which finds the crossed links
 * with the plane geometry helpers and then tears them. Markers and rope are looked up again at
 * each use, so a cut without them tears nothing.
 */
#include "platform/physics/RopeCutter.h"

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Rope.h"

#include <algorithm>

namespace {
float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

// Which side of line p–q the point r lies on: +1, -1, or 0 on the line.
int Orientation(const Vector2& p, const Vector2& q, const Vector2& r) {
    float c = Cross(q - p, r - p);
    return c > 0.0f ? 1 : c < 0.0f ? -1 : 0;
}

// Tests the bounding box only, so r must already be known to lie on the line p–q.
bool OnSegment(const Vector2& p, const Vector2& q, const Vector2& r) {
    return r.x <= std::max(p.x, q.x) && r.x >= std::min(p.x, q.x) && r.y <= std::max(p.y, q.y) &&
           r.y >= std::min(p.y, q.y);
}

// Where along p–q (0 .. 1) the line through a–b crosses it; 0.5 when they are parallel.
float CrossingFraction(const Vector2& p, const Vector2& q, const Vector2& a, const Vector2& b) {
    // d is the divisor below and is zero for parallel lines. With p (0,0), q (4,0), a (1,-1) and b
    // (1,1), d is 8, the numerator is 2 and the result is 0.25.
    float d = Cross(q - p, b - a);
    if (d == 0.0f) return 0.5f;
    return std::clamp(Cross(a - p, b - a) / d, 0.0f, 1.0f);
}

// Segments p1–q1 and p2–q2 share a point (touching and collinear overlaps count).
bool SegmentsCross(const Vector2& p1, const Vector2& q1, const Vector2& p2, const Vector2& q2) {
    int o1 = Orientation(p1, q1, p2), o2 = Orientation(p1, q1, q2);
    int o3 = Orientation(p2, q2, p1), o4 = Orientation(p2, q2, q1);
    // Each segment has its ends on different sides of the other. Collinear segments give four
    // zeros and need the box tests below.
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && OnSegment(p1, q1, p2)) || (o2 == 0 && OnSegment(p1, q1, q2)) ||
           (o3 == 0 && OnSegment(p2, q2, p1)) || (o4 == 0 && OnSegment(p2, q2, q1));
}
} // namespace

Rope* RopeCutter::rope() const {
    return _rope.Get();
}
void RopeCutter::SetRope(Rope* rope) {
    _rope = rope;
}
Transform* RopeCutter::cutStart() const {
    return _cutStart.Get();
}
Transform* RopeCutter::cutEnd() const {
    return _cutEnd.Get();
}

void RopeCutter::SetMarkers(Transform* start, Transform* end) {
    _cutStart = start;
    _cutEnd = end;
}

void RopeCutter::Awake() {
    if (_rope) return;
    _rope = GetComponentInChildren<Rope>(true);
    if (!_rope && transform()->parent()) _rope = transform()->parent()->GetComponentInChildren<Rope>(true);
}

void RopeCutter::OnDisable() {
    _cutting = false;
}

int RopeCutter::CutSegment(const Vector2& a, const Vector2& b) {
    Rope* rope = _rope.Get();
    if (!rope) return 0;
    float height = transform()->position().y;
    std::vector<std::pair<int, float>> crossing;
    for (int i = 0, n = rope->linkCount(); i < n; ++i) {
        auto [first, second] = rope->LinkNodes(i);
        // The nodes' own y is ignored, so a link is tested as a level span wherever its nodes have
        // swung.
        Vector2 from(rope->NodePosition(first).x, height), to(rope->NodePosition(second).x, height);
        if (SegmentsCross(from, to, a, b)) crossing.emplace_back(i, CrossingFraction(from, to, a, b));
    }
    // Collected first: tearing appends links, which are loose ends and are not tested again.
    int torn = 0;
    for (auto [link, at] : crossing)
        torn += rope->Tear(link, at) ? 1 : 0;
    if (torn > 0) rope->RebuildConstraints();
    return torn;
}

int RopeCutter::CutAlongMarkers() {
    Transform* a = _cutStart.Get();
    Transform* b = _cutEnd.Get();
    if (!a || !b) return 0;
    Vector3 pa = a->position(), pb = b->position();
    return CutSegment({pa.x, pa.y}, {pb.x, pb.y});
}

void RopeCutter::CutAt(float worldX) {
    Transform* a = _cutStart.Get();
    Transform* b = _cutEnd.Get();
    if (!a || !b) {
        Debug::LogError("RopeCutter on '" + name() + "' has no cut markers");
        return;
    }
    for (Transform* t : {a, b}) {
        Vector3 p = t->position();
        t->SetPosition({worldX, p.y, p.z});
    }
    float fromY = a->position().y;
    CutAlongMarkers();
    // Set before the routine starts, so that one ending at once can still clear it.
    _cutting = true;
    StartRoutine(DropMarker(fromY, fromY - _cutDepth));
}

Routine RopeCutter::DropMarker(float fromY, float toY) {
    float elapsed = 0.0f;
    while (elapsed < _cutDuration) {
        // CutAt has already cut at the starting height, so the first step waits for the next
        // frame.
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
        Transform* a = _cutStart.Get();
        if (!a) break;
        // The cap makes a long last frame land on toY; going from 60 to 10, half the duration
        // gives 35.
        float t = _cutDuration > 0.0f ? std::min(1.0f, elapsed / _cutDuration) : 1.0f;
        Vector3 p = a->position();
        a->SetPosition({p.x, fromY + (toY - fromY) * t, p.z});
        CutAlongMarkers();
    }
    _cutting = false;
}

// _cutting is not copied, so a copy made during a cut starts with it false.
RopeCutter::RopeCutter(const RopeCutter& other)
    : Behaviour(other), _rope(other._rope), _cutStart(other._cutStart), _cutEnd(other._cutEnd),
      _cutDepth(other._cutDepth), _cutDuration(other._cutDuration) {}
