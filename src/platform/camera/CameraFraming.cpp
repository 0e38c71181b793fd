/*
 * Computes where a camera should stand to frame a target, and how far it gets there in a frame.
 * Damp works on the gap to the desired position along the camera's own axes, so each axis can lag
 * by its own amount.
 */
#include "platform/camera/CameraFraming.h"

#include <cmath>

Vector3 CameraFraming::DesiredPosition(const Vector3& targetPosition, const Quaternion& rotation) const {
    return targetPosition + _trackedObjectOffset - (rotation * Vec3::forward) * _cameraDistance;
}

Vector3 CameraFraming::Damp(const Vector3& current, const Vector3& previousDesired, const Vector3& desired,
                            const Quaternion& rotation, float deltaTime) const {
    if (deltaTime <= 0.0f) return current + (desired - previousDesired); // paused: keep the gap
    Quaternion toCamera = glm::conjugate(rotation);
    Vector3 gap = toCamera * (current - previousDesired);
    Vector3 velocity = toCamera * (desired - previousDesired) / deltaTime;
    Vector3 next;
    for (int axis = 0; axis < 3; ++axis) {
        float d = _damping[axis];
        // No damping on this axis: it sits exactly at the desired position.
        if (d <= 0.0f) {
            next[axis] = 0.0f;
            continue;
        }
        // Exact solution of gap' = -gap / d - velocity over the frame.
        float decay = std::exp(-deltaTime / d);
        // With a still target, damping 0.5 and a 0.1 s frame, a gap of 1 shrinks to about 0.82. At
        // a steady 10 units per second the gap settles at -5, which is velocity times damping.
        // Being exact, it doesn't depend on how the time is split into frames.
        next[axis] = (gap[axis] + velocity[axis] * d) * decay - velocity[axis] * d;
    }
    return desired + rotation * next;
}
