#pragma once
// Base of the widgets a player presses (Button, Slider): interactable, and a colour tint on a target
// graphic for each state. The tint goes to Graphic::SetTint (the graphic's own colour is left alone) and
// changes at once, without a fade.
//   Disabled     not interactable (or the widget is disabled)
//   Pressed      a pointer went down on it and has not been released
//   Highlighted  a pointer is over it
//   Normal       otherwise
// A widget that is not interactable still catches pointer hits through its graphics (taps on it do not
// reach the game) but does nothing with them.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ui/PointerEvents.h"

class Graphic;

class Selectable : public Behaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        // Scales every tint (clamped per channel to 0..1 when applied).
        float colorMultiplier = 1.0f;
    };

    ~Selectable() override = default;

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Interactable, and enabled on an active object.
    bool IsInteractable() const;
    Transition transition() const { return _transition; }
    void SetTransition(Transition value);
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& value);
    // The graphic that shows the state; defaults to the Graphic on the same object when first enabled.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    State currentState() const;
    bool isPointerInside() const { return _pointerInside > 0; }
    bool isPointerDown() const { return _pointerDown > 0; }

    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Puts the current state's tint on the target graphic.
    void ApplyState();

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;
    // Counts of pointers over / pressed on this widget (several fingers may be).
    int _pointerInside = 0;
    int _pointerDown = 0;
};
