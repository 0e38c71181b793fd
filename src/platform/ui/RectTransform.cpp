/*
 * Derives rects from anchors, size delta and pivot, and keeps the Transform's local position in
 * step with the parent's rect. The Transform holds the real position; the anchored position is its
 * distance from the anchor point. Parents do not announce changes, so readers call Sync() or
 * SyncChain() first, and Place() compares the current anchor and parent with those it recorded
 * last time. Sizes are not stored but worked out through the parents on each read.
 */
#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {
// Each axis uses its own component of t.
Vector2 Lerp2(const Vector2& a, const Vector2& b, const Vector2& t) {
    return a + (b - a) * t;
}

// A root rect carrying a canvas gets its size and placement from the canvas before anyone reads it.
void DriveIfCanvas(const RectTransform& rt) {
    // A canvas below another rect is laid out like any other child.
    if (rt.parentRect()) return;
    if (Canvas* canvas = rt.GetComponent<Canvas>()) canvas->Refresh();
}

// Syncs every RectTransform from the root down to t, so world matrices up the chain are current.
void SyncFromRoot(Transform* t, void (*sync)(const RectTransform&)) {
    if (!t) return;
    // Parents go first, because a child's world matrix is built on theirs.
    SyncFromRoot(t->parent(), sync);
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) sync(*rt);
}
} // namespace

RectTransform* RectTransform::Require(GameObject* object) {
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::New(std::move(name), parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* parent = parentRect();
    // Without a parent rect the anchors add nothing, and the size is just the size delta.
    return parent ? parent->rect().size() : Vector2(0.0f);
}

Vector2 RectTransform::AnchorPoint() const {
    RectTransform* parent = parentRect();
    if (!parent) return Vector2(0.0f);
    Rect pr = parent->rect();
    // The pivot picks the point between the two anchors. In a parent spanning (-100, -50) to (100,
    // 50), anchors (0, 0) and (1, 1) with pivot (0.5, 0.5) give (0, 0); both anchors at (1, 1)
    // give (100, 50).
    return pr.min() + pr.size() * Lerp2(_anchorMin, _anchorMax, _pivot);
}

void RectTransform::Sync() const {
    DriveIfCanvas(*this);
    Place(AnchorPoint());
}

// Places this rect and returns it in one step for a caller that already holds the parent's rect,
// which saves recomputing sizes up the chain. Null stands for no parent rect. The given rect must
// be current, or the object is placed against an old anchor.
Rect RectTransform::SyncUnder(const Rect* parentRect) const {
    // As DriveIfCanvas, AnchorPoint and rect(), with the parent's rect given.
    if (!parentRect)
        if (Canvas* canvas = GetComponent<Canvas>()) canvas->Refresh();
    Place(parentRect ? parentRect->min() + parentRect->size() * Lerp2(_anchorMin, _anchorMax, _pivot)
                     : Vector2(0.0f));
    Vector2 size = (parentRect ? parentRect->size() : Vector2(0.0f)) * (_anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// Moves the Transform so that the anchored position survives a change of anchor point. Moves made
// directly on the Transform are kept and become part of the anchored position.
void RectTransform::Place(const Vector2& anchor) const {
    Transform* t = transform();
    Transform* parent = t->parent();
    Vector3 local = t->localPosition();
    if (!_placed) {
        // First read: a Transform still at the origin is put at its anchors, one already moved stays.
        _placed = true;
        if (local.x == 0.0f && local.y == 0.0f && anchor != Vector2(0.0f)) {
            local.x = anchor.x;
            local.y = anchor.y;
            t->SetLocalPosition(local);
        }
    } else if (!(_placedParent == parent)) {
        // Re-parented. Local values kept (SetParent without worldPositionStays, Instantiate under a
        // parent) keep the anchored position; a kept world placement is taken as it stands.
        if (Vector2(local) == _placedLocal) {
            // With an old anchor at 50 and local x at 60 the offset is 10, so under a new parent
            // whose anchor lies at 80 local x becomes 90.
            Vector2 kept = _placedLocal - _placedAnchor;
            local.x = anchor.x + kept.x;
            local.y = anchor.y + kept.y;
            t->SetLocalPosition(local);
        }
    } else if (anchor != _placedAnchor) {
        // Adds just the anchor's movement: when it goes from 100 to 150, a local x of 110 becomes
        // 160 and the anchored x stays 10.
        local.x += anchor.x - _placedAnchor.x;
        local.y += anchor.y - _placedAnchor.y;
        t->SetLocalPosition(local);
    }
    // Recorded on every path, after any adjustment, so the next call compares against what this
    // one left behind.
    _placedParent = parent;
    _placedAnchor = anchor;
    _placedLocal = Vector2(local);
}

void RectTransform::SyncChain() const {
    SyncFromRoot(transform(), [](const RectTransform& rt) { rt.Sync(); });
}

Vector2 RectTransform::anchoredPosition() const {
    // Refreshes _placedAnchor, which may date from an earlier size of the parent.
    Sync();
    Vector3 local = transform()->localPosition();
    return Vector2(local.x, local.y) - _placedAnchor;
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    Sync();
    Vector3 local = transform()->localPosition();
    local.x = _placedAnchor.x + value.x;
    local.y = _placedAnchor.y + value.y;
    transform()->SetLocalPosition(local);
    // Keeps the record equal to the Transform; otherwise a later change of parent would look like
    // a kept world placement and the anchored position would be lost.
    _placedLocal = Vector2(local);
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    SetAnchors(value, _anchorMax);
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    SetAnchors(_anchorMin, value);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    // Must be read before the anchors change, since it is measured from the old anchor point.
    // Setting it again afterwards places the object at the same offset from the new one.
    Vector2 kept = anchoredPosition();
    _anchorMin = min;
    _anchorMax = max;
    SetAnchoredPosition(kept);
}

void RectTransform::SetPivot(const Vector2& value) {
    // The pivot also decides the anchor point when the anchors are apart, so the position is saved
    // and restored as in SetAnchors.
    Vector2 kept = anchoredPosition();
    _pivot = value;
    SetAnchoredPosition(kept);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis != 0 && axis != 1) return;
    Vector2 parentSize = ParentSize();
    // Subtracts the part of the size that the anchors already supply. With a parent 400 wide,
    // anchors at 0.25 and 0.75 supply 200, so a size of 150 stores -50.
    _sizeDelta[axis] = size - parentSize[axis] * (_anchorMax[axis] - _anchorMin[axis]);
}

// The offset from the lower-left anchor corner to the rect's own lower-left corner.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - _sizeDelta * _pivot;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + _sizeDelta * (Vector2(1.0f) - _pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, position 0
// and size delta 100, offsetMin is -50; setting -30 gives shift 20, size delta 80 and position 10,
// so offsetMax stays 50.
void RectTransform::SetOffsetMin(const Vector2& value) {
    Vector2 position = anchoredPosition();
    Vector2 shift = value - (position - _sizeDelta * _pivot);
    _sizeDelta -= shift;
    SetAnchoredPosition(position + shift * (Vector2(1.0f) - _pivot));
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    Vector2 position = anchoredPosition();
    Vector2 shift = value - (position + _sizeDelta * (Vector2(1.0f) - _pivot));
    _sizeDelta += shift;
    // The mirror of SetOffsetMin: growing by shift moves the pivot by its own share of it, which
    // holds the lower-left corner still.
    SetAnchoredPosition(position + shift * _pivot);
}

Rect RectTransform::rect() const {
    DriveIfCanvas(*this);
    Vector2 size = ParentSize() * (_anchorMax - _anchorMin) + _sizeDelta;
    // The local origin is the pivot, so a 200 by 100 rect with pivot (0.5, 0) spans -100..100 and
    // 0..100.
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// Corners come in the order bottom-left, top-left, top-right, bottom-right, as seen in local
// space.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    SyncChain();
    Rect r = rect();
    const Transform* t = transform();
    return {t->TransformPoint({r.xMin(), r.yMin(), 0.0f}), t->TransformPoint({r.xMin(), r.yMax(), 0.0f}),
            t->TransformPoint({r.xMax(), r.yMax(), 0.0f}), t->TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

// For a rotated rect this is the enclosing axis-aligned box, which is larger than the rect itself.
Rect RectTransform::worldRect() const {
    auto corners = GetWorldCorners();
    Vector2 lo(corners[0]), hi(corners[0]);
    for (const Vector3& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::WorldPointToLocal(const Vector2& point, Vector2& local) const {
    SyncChain();
    return SettledPointToLocal(point, local);
}

// Expects the world matrices to be current already; WorldPointToLocal makes them so first.
bool RectTransform::SettledPointToLocal(const Vector2& point, Vector2& local) const {
    // Solve world.xy = M * (x, y, 0, 1) for x, y: the point seen straight along z onto the rect's plane.
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // The matrix is indexed column first, so a and c come from the x axis, b and d from the y
    // axis.
    float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    float det = a * d - b * c;
    // A rect scaled to zero or turned edge-on has no unique local point, so it reports failure and
    // local is not written.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    float px = point.x - m[3][0], py = point.y - m[3][1];
    local = {(d * px - b * py) / det, (a * py - c * px) / det};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::ContainsWorldPoint(const Vector2& point) const {
    Vector2 local;
    return WorldPointToLocal(point, local) && rect().Contains(local);
}

// Trusts the caller's rect and the current matrices, so a stale layout gives a stale answer.
bool RectTransform::ContainsWorldPointLaidOut(const Vector2& point, const Rect& rect) const {
    Vector2 local;
    return SettledPointToLocal(point, local) && rect.Contains(local);
}
