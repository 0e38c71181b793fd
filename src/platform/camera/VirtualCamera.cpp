/*
 * Works out a virtual camera's pose: position from the framing and follow target first, then
 * rotation towards the look-at target, both written together. Enabling adds the camera to the
 * system that asks for this each frame; disabling removes it.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/camera/CameraFraming.h"
#include "platform/camera/CameraSystem.h"

CameraFraming* VirtualCamera::framing() const {
    return GetComponent<CameraFraming>();
}

VirtualCamera* VirtualCamera::Live() {
    return detail::CameraSystem::Instance().Live();
}

void VirtualCamera::OnEnable() {
    _hasState = false;
    detail::CameraSystem::Instance().Add(*this);
}

void VirtualCamera::OnDisable() {
    detail::CameraSystem::Instance().Remove(*this);
}

void VirtualCamera::UpdatePose(float deltaTime) {
    Transform* t = transform();
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    const CameraFraming* frame = framing();
    if (const Transform* target = _follow.Get(); target && frame) {
        // Uses the rotation from before this update's aiming, so a look-at turn reaches the
        // framing on the next update.
        Vector3 desired = frame->DesiredPosition(target->position(), rotation);
        position = _hasState ? frame->Damp(position, _lastDesired, desired, rotation, deltaTime) : desired;
        _lastDesired = desired;
        _hasState = true;
    }
    if (const Transform* aim = _lookAt.Get()) {
        Vector3 toAim = aim->position() - position;
        // A target at the camera's own position gives no direction to face, so the old rotation
        // stays.
        if (glm::length(toAim) > 1e-5f) rotation = Mathf::LookRotation(toAim, Vec3::up);
    }
    t->SetPositionAndRotation(position, rotation);
}
