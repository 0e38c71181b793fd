/*
 * Measures how far the finger moved since the last frame and blends the swerve factor towards
 * that. The press frame just records the position, so the gap from the previous touch is not taken
 * for a drag.
 */
#include "player/SwerveInputSystem.h"

#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace {
// Reference pixels per screen pixel; 1 for a screen that reports no width.
float ReferenceScale() {
    int width = Screen::width();
    return width > 0 ? SwerveInputSystem::ReferenceScreenWidth / static_cast<float>(width) : 1.0f;
}
} // namespace

float SwerveInputSystem::ToReferencePixels(float screenPixels) {
    return screenPixels * ReferenceScale();
}
float SwerveInputSystem::ToScreenPixels(float referencePixels) {
    return referencePixels / ReferenceScale();
}

void SwerveInputSystem::Update() {
    // Clamped so that a frame longer than 0.1 s lands on the target instead of overshooting it.
    float blend = Mathf::Clamp01(Time::DeltaTime() * 10.0f);
    float x = ToReferencePixels(Input::mousePosition().x);
    if (Input::GetMouseButtonDown(0)) {
        _lastFrameFingerPositionX = x;
    } else if (Input::GetMouseButton(0)) {
        _moveFactorX = Mathf::LerpUnclamped(_moveFactorX, x - _lastFrameFingerPositionX, blend);
        _lastFrameFingerPositionX = x;
    }
    if (!Input::GetMouseButton(0)) _moveFactorX = Mathf::LerpUnclamped(_moveFactorX, 0.0f, blend);
}
