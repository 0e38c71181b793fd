/*
 * Routes pointer and code clicks through one interactable check, then sound, then listeners.
 */
#include "platform/ui/Button.h"

#include "platform/audio/Audio.h"

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    Audio::Play(Audio::Sound::Button);
    _onClick.Invoke();
    return true;
}
