/*
 * Turns bus events into camera switches, distances and offsets. Awake resolves the framings that
 * the handlers use later and sets the starting state; OnEnable and OnDisable connect and
 * disconnect the handlers. A missing camera or framing makes its handler do nothing. Once on, the
 * two finale cameras stay on, and the later one takes over by priority.
 */
#include "finale/CameraController.h"

#include "core/EventManager.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/camera/CameraFraming.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/tween/Tweens.h"

namespace {
CameraFraming* FramingOf(const Ref<VirtualCamera>& camera) {
    VirtualCamera* c = camera.Get();
    return c ? c->framing() : nullptr;
}

void SetCameraActive(const Ref<VirtualCamera>& camera, bool active) {
    if (VirtualCamera* c = camera.Get()) c->gameObject()->SetActive(active);
}
} // namespace

void CameraController::Awake() {
    _mainFraming = FramingOf(_mainVirtualCamera);
    _runnerFraming = FramingOf(_runnerCam);
    _endGameFraming = FramingOf(_endGameCam);
    _endGameFinishFraming = FramingOf(_endGameFinishCam);
    // One tagged object is the follow target for four cameras; the main camera keeps the target
    // the scene gave it.
    if (GameObject* target = GameObject::FindWithTag("Target")) {
        for (const Ref<VirtualCamera>* camera : {&_runnerCam, &_endGameCam, &_endGameFinishCam, &_swingCam})
            if (VirtualCamera* c = camera->Get()) c->SetFollow(target->transform());
    }
    // Both finale cameras start off, or their priority could take the view from the running camera
    // before the finish.
    SetCameraActive(_endGameCam, false);
    SetCameraActive(_endGameFinishCam, false);
}

constinit const EventBinding<CameraController> CameraController::_busBindings[] = {
    BindEvent<EventManager::OnCameraChangeDistance, &CameraController::ChangeDistance>(),
    BindEvent<EventManager::OnBackCameraStatus, &CameraController::BackCamStatus>(),
    BindEvent<EventManager::ChangeSpeedOnRoads, &CameraController::PlatformCam>(),
    BindEvent<EventManager::OnFinishWall, &CameraController::EndGameCam>(),
    BindEvent<EventManager::OnKnifeSkillUse, &CameraController::ChangeEndGameCam>(),
    BindEvent<EventManager::OnGameWin, &CameraController::EndGameFinishCam>(),
};

void CameraController::OnEnable() {
    SubscribeAll(this, _busBindings);
}
void CameraController::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

// Linear in the count and clamped at both ends: 50 pieces give 9.24 + 0.5 × 1.26 = 9.87, and 250
// give the same 10.5 as 100.
float CameraController::DistanceFor(int stackCount) {
    return Mathf::Lerp(9.24f, 10.5f, Mathf::Clamp01(static_cast<float>(stackCount) / 100.0f));
}

void CameraController::ChangeDistance(int stackCount) {
    if (CameraFraming* framing = _mainFraming.Get()) framing->SetCameraDistance(DistanceFor(stackCount));
}

void CameraController::BackCamStatus(bool toggle) {
    SetCameraActive(_swingCam, toggle);
}

void CameraController::PlatformCam(float, bool isRoadEnter, float yOffset) {
    CameraFraming* framing = _runnerFraming.Get();
    if (!framing) return;
    Vector3 offset = framing->trackedObjectOffset();
    if (!isRoadEnter) {
        // The road's start stores the offset and its end goes back to that value rather than
        // subtracting yOffset, so a raise cut short still returns to the right place. From y = 2
        // with yOffset 1.5 the camera heads for 3.5, then back to 2.
        _cachedCamOffset = offset;
        AnimateRunnerOffset(offset + Vector3(0.0f, yOffset, 0.0f));
    } else {
        AnimateRunnerOffset(_cachedCamOffset);
    }
}

void CameraController::AnimateRunnerOffset(const Vector3& end) {
    CameraFraming* framing = _runnerFraming.Get();
    // A road that starts while the last one's move is still running takes over from where it is.
    Tweens::Kill(framing);
    // The framing is the tween's target, so the setter never outlives it.
    Tweens::To(
        framing, [framing] { return framing->trackedObjectOffset(); },
        [framing](Vector3 v) { framing->SetTrackedObjectOffset(v); }, end, 0.65f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
}

void CameraController::EndGameCam() {
    SetCameraActive(_endGameCam, true);
}

void CameraController::ChangeEndGameCam() {
    VirtualCamera* camera = _endGameCam.Get();
    if (!camera) return;
    // Only the pitch changes, to 15 degrees; yaw and roll keep the values read now.
    Vector3 angles = camera->transform()->eulerAngles();
    Tweens::Rotate(camera->transform(), Vector3(15.0f, angles.y, angles.z), 1.0f);
}

void CameraController::EndGameFinishCam() {
    SetCameraActive(_endGameFinishCam, true);
}
