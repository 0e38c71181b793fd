#pragma once
// How the VirtualCamera on the same object frames its follow target. The camera keeps its own rotation
// and stands cameraDistance behind the tracked point (the target's position + trackedObjectOffset, in
// world axes) along its view direction, so the tracked point stays in the middle of the view; turning
// the camera swings it around the tracked point.
//
// Damping, in seconds per camera axis (x right, y up, z forward; 0 = no lag): along each axis the camera
// approaches its desired position exponentially, so a gap to a resting target shrinks to e^(−t/d) of
// itself after t seconds and a target moving at a steady speed v is trailed by v·d. Each step treats the
// desired position as moving in a straight line across the frame, which makes the result the same at
// every frame rate for targets at rest or at constant velocity.
#include "platform/Component.h"
#include "platform/Math.h"

class CameraFraming : public Component {
public:
    CameraFraming() = default;
    CameraFraming(const CameraFraming&) = default;

    float cameraDistance() const { return _cameraDistance; }
    void SetCameraDistance(float distance) { _cameraDistance = distance; }
    Vector3 trackedObjectOffset() const { return _trackedObjectOffset; }
    void SetTrackedObjectOffset(const Vector3& offset) { _trackedObjectOffset = offset; }
    // Seconds per camera axis; negative values count as 0.
    Vector3 damping() const { return _damping; }
    void SetDamping(const Vector3& seconds) { _damping = glm::max(seconds, Vector3(0.0f)); }

    // Where the camera wants to be for a target at targetPosition, seen with rotation.
    Vector3 DesiredPosition(const Vector3& targetPosition, const Quaternion& rotation) const;
    // One damped step of deltaTime seconds from current, while the desired position went from
    // previousDesired to desired; axes are those of rotation.
    Vector3 Damp(const Vector3& current, const Vector3& previousDesired, const Vector3& desired,
                 const Quaternion& rotation, float deltaTime) const;

private:
    float _cameraDistance = 10.0f;
    Vector3 _trackedObjectOffset{0.0f};
    Vector3 _damping{0.5f};
};
