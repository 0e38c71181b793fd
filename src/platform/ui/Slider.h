#pragma once
// A value between minValue and maxValue, shown by a fill rect (and an optional handle) and set by
// pressing or dragging along the slider. The value is always clamped to the range (whichever way round
// min and max are) and, with wholeNumbers, rounded to a whole number (halves to even). onValueChanged
// runs when the value actually changes, with the new value.
//
// The fill rect's anchors along the slider's axis are set to 0 .. normalizedValue (a fill rect that
// carries a filled Image gets its fillAmount set instead); the handle's anchors to normalizedValue.
// Pointer positions map to values across the fill rect's parent (else the handle's parent, else the
// slider's own rect).
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& other) = default;

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    // Changing the range or wholeNumbers re-clamps the value (and notifies if it changed).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);
    float value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // Where the value lies in the range, 0..1 (0 when min == max).
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    Direction direction() const { return _direction; }
    void SetDirection(Direction value);
    RectTransform* fillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);
    UIEvent<float>& onValueChanged() { return _onValueChanged; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float Validate(float value) const;
    void UpdateVisuals();
    void SetFromPointer(const Vector2& screenPoint);
    int axis() const;
    bool reversed() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    UIEvent<float> _onValueChanged;
};
