#include "finale/CameraShake.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/camera/CameraBrain.h"
#include "platform/tween/Tweens.h"

#include <cmath>

void CameraShake::LateUpdate() {
    if (_hits.Poll()) Shake();
}

void CameraShake::Shake() {
    Tweens::Kill(this);
    _shaking = true;
    Tweens::To(
        this, [] { return 0.0f; }, [this](float f) { Apply(f); }, 1.0f, Seconds)
        .SetEase(Ease::Linear)
        .OnComplete([this] { _shaking = false; });
}

void CameraShake::Apply(float f) {
    CameraBrain* brain = GetComponent<CameraBrain>();
    if (!brain) return;
    // Side to side and a little up and down at different rates, so the shake never moves in a line;
    // it dies out linearly and is exactly zero at the end.
    const float fade = Amplitude * (1.0f - f);
    const Vector3 right = transform()->right(), up = transform()->up();
    brain->SetShakeOffset(
        right * (fade * std::sin(2.0f * Mathf::PI * 4.0f * f)) +
        up * (0.6f * fade * std::sin(2.0f * Mathf::PI * 3.0f * f + 1.0f) * std::min(1.0f, 8.0f * f)));
}

void CameraShake::OnDisable() {
    Tweens::Kill(this);
    _shaking = false;
    if (CameraBrain* brain = GetComponent<CameraBrain>()) brain->SetShakeOffset(Vec3::zero);
}
