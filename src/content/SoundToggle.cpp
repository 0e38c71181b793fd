/*
 * Mirrors the stored sound setting on a slider, setting it without notification so that no value
 * listener reacts to the update.
 */
#include "content/SoundToggle.h"

#include "content/GameSounds.h"
#include "platform/ui/Slider.h"

void SoundToggle::Start() {
    if (Slider* s = slider.Get()) s->SetValueWithoutNotify(GameSounds::SoundOn() ? 1.0f : 0.0f);
}

void SoundToggle::Flip() {
    const bool on = !GameSounds::SoundOn();
    GameSounds::SetSoundOn(on);
    if (Slider* s = slider.Get()) s->SetValueWithoutNotify(on ? 1.0f : 0.0f);
}
