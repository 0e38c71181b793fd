/*
 * Keeps a number inside a range and passes it both ways between pointer and picture. A press or
 * drag becomes a fraction of an area's length, then a value; Set validates it, stores it, moves
 * the fill and handle, and last tells listeners. Range setters also go through Set, so the value
 * and the picture follow a new range at once.
 */
#include "platform/ui/Slider.h"

#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

void Slider::SetMinValue(float value) {
    _minValue = _wholeNumbers ? std::nearbyint(value) : value;
    Set(_value, true);
}

void Slider::SetMaxValue(float value) {
    _maxValue = _wholeNumbers ? std::nearbyint(value) : value;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    if (value) {
        _minValue = std::nearbyint(_minValue);
        _maxValue = std::nearbyint(_maxValue);
    }
    Set(_value, true);
}

float Slider::Validate(float value) const {
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    // std::clamp lets NaN through, and NaN differs even from itself, so Set would report a change
    // on every call.
    if (std::isnan(value)) value = _minValue;
    value = std::clamp(value, lo, hi);
    // nearbyint rounds halves to even under the default rounding mode, and cannot overflow an int.
    if (_wholeNumbers) value = std::nearbyint(value);
    return value;
}

void Slider::Set(float value, bool notify) {
    float validated = Validate(value);
    bool changed = validated != _value;
    _value = validated;
    // Runs even for an unchanged value because the range may have moved: 5 is 0.5 of 0..10 but
    // 0.25 of 0..20.
    UpdateVisuals();
    if (changed && notify) _onValueChanged.Invoke(_value);
}

float Slider::normalizedValue() const {
    if (_minValue == _maxValue) return 0.0f;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(Mathf::Lerp(_minValue, _maxValue, std::isnan(value) ? 0.0f : value));
}

void Slider::SetDirection(Direction value) {
    _direction = value;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

int Slider::axis() const {
    return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = _fillRect.Get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else {
            Vector2 min = fill->anchorMin(), max = fill->anchorMax();
            // At n = 0.3 a reversed fill spans 0.7..1, growing from the far end; the other axis
            // keeps its anchors.
            min[a] = reversed() ? 1.0f - n : 0.0f;
            max[a] = reversed() ? 1.0f : n;
            fill->SetAnchors(min, max);
        }
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 min = handle->anchorMin(), max = handle->anchorMax();
        min[a] = max[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const Vector2& screenPoint) {
    RectTransform* area = nullptr;
    if (RectTransform* fill = _fillRect.Get()) area = fill->parentRect();
    if (!area)
        if (RectTransform* handle = _handleRect.Get()) area = handle->parentRect();
    if (!area) area = RectTransform::Require(gameObject());
    Vector2 local;
    if (!area->WorldPointToLocal(screenPoint, local)) return;
    Rect r = area->rect();
    int a = axis();
    if (r.size()[a] <= 0.0f) return;
    // Local points are measured from the pivot, so the rect's min is taken off first: a rect 200
    // wide with a central pivot starts at -100, and a local 50 gives 150 / 200 = 0.75.
    float n = Mathf::Clamp01((local[a] - r.min()[a]) / r.size()[a]);
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(const PointerEventData& event) {
    // Runs before the interactable test so that a press is counted even on a locked slider, to
    // match the count taken off at release.
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}
