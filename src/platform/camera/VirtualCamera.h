#pragma once
// A camera pose that a CameraBrain can show. Its own transform is the pose: each frame, after every
// Update, LateUpdate and tween, the camera system moves it to frame the follow target (through the
// CameraFraming on the same object, with damping) and, with a look-at target, turns it to face that
// target (at once, without damping). Without a framing or a follow target the camera stays where its
// transform puts it.
//
// The live camera is the active one with the highest priority; among equal priorities the most recently
// activated one wins. Activation is OnEnable (the object switched on, or the behaviour enabled). A newly
// activated camera starts at its desired pose, without damping.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Transform.h"

class CameraFraming;
namespace detail {
class CameraSystem;
}

class VirtualCamera : public Behaviour {
public:
    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera&) = default;

    int priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    Transform* follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    Transform* lookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt = target; }
    // The framing on this object, or nullptr.
    CameraFraming* framing() const;

    // Forgets the damped state: the next update puts the camera at its desired pose at once.
    void ResetDamping() { _hasState = false; }

    // The camera a brain shows now, or nullptr when none is active.
    static VirtualCamera* Live();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::CameraSystem;
    void UpdatePose(float deltaTime);

    int _priority = 10;
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    bool _hasState = false;
    Vector3 _lastDesired{0.0f};
};
