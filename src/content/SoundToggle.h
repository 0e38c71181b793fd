#pragma once
// The HUD's sound switch: shows the stored sound setting when the level starts and flips it (sound,
// music and the stored "Sound" key together, through GameSounds) when tapped.
#include "platform/Component.h"
#include "platform/Object.h"

class Slider;

class SoundToggle : public Behaviour {
public:
    Ref<Slider> slider;

    void Flip();

protected:
    void Start() override;
};
