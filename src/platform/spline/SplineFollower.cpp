/*
 * Each Update turns speed times frame time into a new percent through the spline's Travel, writes
 * the pose for it and only then reports the end, with _endReported carrying across frames whether
 * this run's end was already announced.
 */
#include "platform/spline/SplineFollower.h"

#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>

void SplineFollower::SetSpline(SplineComputer* spline, double startPercent) {
    _spline = spline;
    SetPercent(startPercent);
    // SetPercent clears the flag only below 1, so a path handed over with startPercent 1 needs
    // this line for its end to be reported.
    _endReported = false;
}

void SplineFollower::SetPercent(double percent) {
    _percent = std::clamp(percent, 0.0, 1.0);
    if (_percent < 1.0) _endReported = false;
}

void SplineFollower::RebuildImmediate() {
    SplineComputer* spline = _spline.Get();
    if (!spline) return;
    spline->Rebuild();
    ApplyPose(*spline);
}

void SplineFollower::ApplyPose(const SplineComputer& spline) {
    _result = spline.Evaluate(_percent);
    Vector3 position = _result.position + _result.right * _motionOffset.x + _result.up * _motionOffset.y;
    if (_applyRotation)
        transform()->SetPositionAndRotation(position, _result.rotation());
    else
        transform()->SetPosition(position);
}

void SplineFollower::Update() {
    if (!_follow) return;
    SplineComputer* spline = _spline.Get();
    if (!spline) return;
    // Going through SetPercent lets a step back from the end re-arm the callback.
    SetPercent(spline->Travel(_percent, _followSpeed * Time::DeltaTime()));
    ApplyPose(*spline);
    if (_percent >= 1.0 && !_endReported) {
        _endReported = true;
        // Last: the callback may stop following, hand over another path or destroy the object.
        if (_onEndReached) {
            auto callback = _onEndReached; // survives the callback replacing itself
            callback(_percent);
        }
    }
}
