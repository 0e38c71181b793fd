/*
 * Turns pointer events and the interactable flag into a tint on one target graphic. Setters and
 * pointer handlers store their change and then call ApplyState, which works the state out afresh
 * from the flag and two pointer counts, so no stored state can go stale. A subclass that overrides
 * a handler or OnEnable has to call the version here too, or the counts and the tint stop
 * following the widget.
 */
#include "platform/ui/Selectable.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

// The pointer counts are not copied and start at 0, since fingers on the original are not on the
// copy.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other), PointerEnterHandler(other), PointerExitHandler(other), PointerDownHandler(other),
      PointerUpHandler(other), _interactable(other._interactable), _transition(other._transition),
      _colors(other._colors), _targetGraphic(other._targetGraphic) {}

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled();
}

void Selectable::SetTransition(Transition value) {
    _transition = value;
    ApplyState();
}

void Selectable::SetColors(const ColorBlock& value) {
    _colors = value;
    ApplyState();
}

Graphic* Selectable::targetGraphic() const {
    return _targetGraphic.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    ApplyState();
}

// The order of the tests is the priority: with a finger down on the widget both counts can be 1,
// and Pressed wins over Highlighted.
Selectable::State Selectable::currentState() const {
    if (!_interactable) return State::Disabled;
    if (_pointerDown > 0) return State::Pressed;
    if (_pointerInside > 0) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyState() {
    Graphic* graphic = _targetGraphic.Get();
    if (!graphic || _transition != Transition::ColorTint) return;
    Color tint;
    switch (currentState()) {
    case State::Normal:
        tint = _colors.normalColor;
        break;
    case State::Highlighted:
        tint = _colors.highlightedColor;
        break;
    case State::Pressed:
        tint = _colors.pressedColor;
        break;
    case State::Disabled:
        tint = _colors.disabledColor;
        break;
    }
    tint = tint * _colors.colorMultiplier;
    graphic->SetTint(
        {Mathf::Clamp01(tint.r), Mathf::Clamp01(tint.g), Mathf::Clamp01(tint.b), Mathf::Clamp01(tint.a)});
}

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
    ApplyState();
}

void Selectable::OnDisable() {
    // Pointers that were over or on the widget are forgotten; their release will not reach it.
    _pointerInside = 0;
    _pointerDown = 0;
    ApplyState();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    ++_pointerInside;
    ApplyState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    // If an exit follows OnDisable, the count is already 0; at -1 the next enter would only bring
    // it back to 0 and show no highlight.
    _pointerInside = std::max(0, _pointerInside - 1);
    ApplyState();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    ++_pointerDown;
    ApplyState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pointerDown = std::max(0, _pointerDown - 1);
    ApplyState();
}
