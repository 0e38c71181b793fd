#pragma once
// Moves its object along a SplineComputer at a steady speed in world units per second.
//
// Every Update while following: the percent advances by followSpeed × deltaTime of arc length (a
// negative speed runs back towards the start), clamps at the path's ends, and the pose is written to
// this object's transform: the path's point displaced by motionOffset in the path's own frame (x to the
// right, y up) and, with applyRotation, the path's rotation (looking along the tangent).
//
// Reaching percent 1 while following ends a run: the end-reached callback is called once, with the
// percent, and not again while the follower stays at the end. A new run starts when the percent leaves
// the end (SetPercent, SetSpline, running back).
#include "platform/Component.h"
#include "platform/spline/SplineComputer.h"

#include <functional>

class SplineFollower : public Behaviour {
public:
    SplineFollower() = default;
    SplineFollower(const SplineFollower&) = default;

    SplineComputer* spline() const { return _spline.Get(); }
    // Hands over a path and puts the follower at startPercent of it (a new run); the pose is written at
    // the next Update while following, or at once with RebuildImmediate.
    void SetSpline(SplineComputer* spline, double startPercent = 0.0);
    // Rebuilds the path's tables now and writes the pose for the current percent to the transform.
    void RebuildImmediate();

    bool follow() const { return _follow; }
    void SetFollow(bool follow) { _follow = follow; }
    // World units per second along the path.
    float followSpeed() const { return _followSpeed; }
    void SetFollowSpeed(float unitsPerSecond) { _followSpeed = unitsPerSecond; }
    // Displacement in the path's frame: x along its right, y along its up.
    Vector2 motionOffset() const { return _motionOffset; }
    void SetMotionOffset(const Vector2& offset) { _motionOffset = offset; }
    bool applyRotation() const { return _applyRotation; }
    void SetApplyRotation(bool apply) { _applyRotation = apply; }

    double percent() const { return _percent; }
    // Moves the follower to percent (clamped to [0, 1]) without writing the pose.
    void SetPercent(double percent);
    // The path sample of the last pose written (without the motion offset).
    const SplineComputer::Sample& result() const { return _result; }

    // Called once per run when the follower reaches the path's end, with the end percent (1).
    // A copy made by Instantiate shares the callback as it is.
    void SetOnEndReached(std::function<void(double)> callback) { _onEndReached = std::move(callback); }

protected:
    void Update() override;

private:
    void ApplyPose(const SplineComputer& spline);

    Ref<SplineComputer> _spline;
    bool _follow = true;
    float _followSpeed = 1.0f;
    Vector2 _motionOffset{0.0f};
    bool _applyRotation = true;
    double _percent = 0.0;
    bool _endReported = false;
    SplineComputer::Sample _result;
    std::function<void(double)> _onEndReached;
};
