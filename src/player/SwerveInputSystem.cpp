#include "player/SwerveInputSystem.h"

#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/input/Input.h"

void SwerveInputSystem::Update() {
    float blend = Mathf::Clamp01(Time::DeltaTime() * 10.0f);
    float x = Input::mousePosition().x;
    if (Input::GetMouseButtonDown(0)) {
        _lastFrameFingerPositionX = x;
    } else if (Input::GetMouseButton(0)) {
        _moveFactorX = Mathf::LerpUnclamped(_moveFactorX, x - _lastFrameFingerPositionX, blend);
        _lastFrameFingerPositionX = x;
    }
    if (!Input::GetMouseButton(0)) _moveFactorX = Mathf::LerpUnclamped(_moveFactorX, 0.0f, blend);
}
