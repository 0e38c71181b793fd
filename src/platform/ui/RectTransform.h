#pragma once
// The 2D layout of a user-interface object, kept beside its Transform.
//
// The Transform stays the truth for position, rotation and scale (tweens move it as they move any
// object); RectTransform adds a rectangle resolved against the parent's rectangle:
//   size            = parent size × (anchorMax − anchorMin) + sizeDelta
//   anchor point    = parent rect min + parent size × lerp(anchorMin, anchorMax, pivot)   (parent local)
//   anchoredPosition = Transform local position (x, y) − anchor point
//   rect()          = the rectangle in the object's own local space, with the pivot at the origin.
// The parent rectangle is the parent object's RectTransform; without one (a root, or a parent that is a
// plain 3D object) the parent size is zero and the anchor point is the parent's origin.
//
// Units: local values are canvas units; under a screen-space canvas (which scales its own Transform by
// the canvas scale factor and places it at the screen's centre) world positions are screen pixels with the
// origin at the bottom-left, so Transform::position() of a widget is its pivot in screen pixels.
//
// A rect read for the first time with its Transform still at the local origin (a new object) is put at
// its anchors (anchoredPosition 0); a Transform that was already moved keeps its place.
//
// When the parent's rectangle changes size (a new screen size, a new sizeDelta up the chain) or this
// object's anchors or pivot change, the object moves with its anchors: anchoredPosition is kept and the
// Transform's local position follows. This happens lazily, whenever a layout value is read (and for a
// whole canvas by Canvas::GetGraphicsInDrawOrder). After re-parenting, a Transform that kept its local
// position (SetParent without worldPositionStays, Instantiate under a parent) keeps its anchoredPosition
// under the new parent; one that kept its world position stays there and its anchoredPosition is re-read.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/Rect.h"

#include <array>

class GameObject;

class RectTransform final : public Component {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    // The object's RectTransform, added when it has none.
    static RectTransform* Require(GameObject* object);
    // A new object with a RectTransform under parent (nullptr: a root of the active scene).
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    // Normalised point of the rect (0..1 on each axis) that sits at the anchored position.
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition() const;
    // Changing anchors or pivot keeps anchoredPosition (the rect moves with them).
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& value);
    void SetSizeDelta(const Vector2& value) { _sizeDelta = value; }
    void SetAnchoredPosition(const Vector2& value);
    // Sets sizeDelta so that the rect's size on one axis (0 = x, 1 = y) is size, whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Edges relative to the anchor corners: offsetMin = rect min − anchor-min corner, likewise max.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);

    // The rectangle in local space (pivot at the origin), in canvas units.
    Rect rect() const;
    // The rect's corners in world space (screen pixels under a screen-space canvas): bottom-left,
    // top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners (screen pixels under a screen-space canvas).
    Rect worldRect() const;
    // Whether a world point (x, y; screen pixels for a screen-space canvas) falls inside the rect, with the
    // object's rotation and scale taken into account. A collapsed (zero-scale) rect contains nothing.
    bool ContainsWorldPoint(const Vector2& point) const;
    // The world point (x, y) in the rect's local space; false when the Transform cannot be inverted.
    bool WorldPointToLocal(const Vector2& point, Vector2& local) const;
    // As ContainsWorldPoint, for a caller that has just brought this rect's chain up to date and hands
    // its rect in (the canvas walk of a hit test): neither is worked out again.
    bool ContainsWorldPointLaidOut(const Vector2& point, const Rect& rect) const;

    // The parent object's RectTransform, or nullptr.
    RectTransform* parentRect() const;

private:
    friend class Canvas;
    // Brings the Transform's local position in line with the current anchor point (see the header note).
    void Sync() const;
    // Sync for a walk from the root down that already knows the parent's rect (nullptr: the parent object
    // has no RectTransform): the same placement without working the parents' rects out again. Returns this
    // rect, for the children.
    Rect SyncUnder(const Rect* parentRect) const;
    void Place(const Vector2& anchor) const;
    void SyncChain() const;
    // WorldPointToLocal with the world matrix taken as it stands.
    bool SettledPointToLocal(const Vector2& point, Vector2& local) const;
    Vector2 AnchorPoint() const;
    Vector2 ParentSize() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    // The anchor point the Transform's local position was last placed against, under which parent, and
    // the local position (x, y) it had then.
    mutable Vector2 _placedAnchor{0.0f};
    mutable Vector2 _placedLocal{0.0f};
    mutable Ref<Transform> _placedParent;
    mutable bool _placed = false;
};
