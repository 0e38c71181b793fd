#pragma once
// A button that sinks a little while a finger holds it and springs back, with a small overshoot, when the
// finger lets go. It scales its own object on top of whatever else scales it (pop-ins, pulses): each
// late frame it takes the scale it finds (dividing out its own last factor when nothing else wrote since)
// and multiplies it by the press factor. It runs on unscaled time, so it also reacts while a modal
// panel has stopped game time. A button that is not interactable does not sink.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

class ButtonPress : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    ButtonPress() = default;
    ButtonPress(const ButtonPress& other) = default;

    // The factor the scale reaches while held.
    static constexpr float PressedScale = 0.9f;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    bool held() const { return _held; }
    // The factor now applied to the object's scale (1 at rest).
    float factor() const { return _factor; }

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool _held = false;
    float _factor = 1.0f;
    float _velocity = 0.0f;
    // The factor and the scale written last frame, to tell our own scale from one another writer set.
    float _applied = 1.0f;
    Vector3 _written{0.0f};
    bool _hasWritten = false;
};
