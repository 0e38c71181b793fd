#pragma once
// A pressable widget: a click (press and release over the same button) calls the onClick listeners when
// the button is interactable. The button's own graphic (usually an Image on the same object) catches the
// hits; children such as labels count as part of it.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

class Button : public Selectable, public PointerClickHandler {
public:
    Button() = default;
    Button(const Button& other) = default;

    UIEvent<>& onClick() { return _onClick; }
    const UIEvent<>& onClick() const { return _onClick; }

    // A click from the event system; ignored unless IsInteractable().
    void OnPointerClick(const PointerEventData& event) override;
    // Clicks the button from code (same rule as a pointer click); returns whether the listeners ran.
    bool Press();

private:
    UIEvent<> _onClick;
};
