#include "ui/ButtonPress.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace {
// A stiff, lightly damped spring: the press lands in about 0.08 s, the release overshoots by a few
// percent and settles in about 0.25 s.
constexpr float Stiffness = 900.0f;
constexpr float Damping = 30.0f;
constexpr float Rest = 1e-4f;
} // namespace

void ButtonPress::OnPointerDown(const PointerEventData&) {
    const Selectable* button = GetComponent<Selectable>();
    if (button && !button->IsInteractable()) return;
    _held = true;
}

void ButtonPress::OnPointerUp(const PointerEventData&) {
    _held = false;
}

void ButtonPress::OnDisable() {
    // A panel hidden mid-press comes back at rest.
    _held = false;
    _velocity = 0.0f;
    if (_hasWritten && transform()->localScale() == _written) transform()->SetLocalScale(_written / _applied);
    _factor = _applied = 1.0f;
    _hasWritten = false;
}

void ButtonPress::LateUpdate() {
    const float target = _held ? PressedScale : 1.0f;
    if (!_held && std::abs(_factor - 1.0f) < Rest && std::abs(_velocity) < Rest && _applied == 1.0f) return;
    // Small fixed steps keep the spring steady at any frame rate.
    float left = std::min(Time::UnscaledDeltaTime(), Time::MaxFrameTime);
    while (left > 0.0f) {
        const float dt = std::min(left, 1.0f / 240.0f);
        _velocity += (Stiffness * (target - _factor) - Damping * _velocity) * dt;
        _factor += _velocity * dt;
        left -= dt;
    }
    if (!_held && std::abs(_factor - 1.0f) < Rest && std::abs(_velocity) < Rest) {
        _factor = 1.0f;
        _velocity = 0.0f;
    }
    Transform* t = transform();
    const Vector3 current = t->localScale();
    // Our own last write: take the base back out of it; anything else wrote a new base.
    const Vector3 base = _hasWritten && current == _written ? current / _applied : current;
    _written = base * _factor;
    t->SetLocalScale(_written);
    _applied = _factor;
    _hasWritten = true;
}
