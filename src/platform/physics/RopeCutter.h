#pragma once
// Tears rope elements along a cut line in the x–y plane. An element's span runs from (x of its first
// node, height of this object) to (x of its second node, the same height); every element whose span
// crosses the cut segment is torn, and the rope's constraints are rebuilt once when anything was torn.
// The cut line of CutAt runs between two marker Transforms.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Routine.h"

class Rope;
class Transform;

class RopeCutter final : public Behaviour {
public:
    RopeCutter() = default;
    RopeCutter(const RopeCutter& other);

    // The rope cut; when none is set, the first Rope under this object, or else under its parent, is
    // taken when the cutter wakes.
    Rope* rope() const;
    void SetRope(Rope* rope);
    Transform* cutStart() const;
    Transform* cutEnd() const;
    void SetMarkers(Transform* start, Transform* end);
    // How far CutAt moves the first marker down, and over how many seconds of scaled time.
    float cutDepth() const { return _cutDepth; }
    void SetCutDepth(float units) { _cutDepth = units; }
    float cutDuration() const { return _cutDuration; }
    void SetCutDuration(float seconds) { _cutDuration = seconds; }

    // Tears every element whose span crosses segment a–b; returns how many were torn.
    int CutSegment(const Vector2& a, const Vector2& b);
    // CutSegment between the two markers' world (x, y); 0 without markers.
    int CutAlongMarkers();
    // Moves both markers to world x, then moves the first marker's world y down by cutDepth over
    // cutDuration, cutting along the markers at once and on every frame of the move. Logs an error and
    // does nothing without markers.
    void CutAt(float worldX);
    bool cutting() const { return _cutting; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Routine DropMarker(float fromY, float toY);

    Ref<Rope> _rope;
    Ref<Transform> _cutStart;
    Ref<Transform> _cutEnd;
    float _cutDepth = 50.0f;
    float _cutDuration = 0.15f;
    bool _cutting = false;
};
