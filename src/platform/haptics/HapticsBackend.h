#pragma once
// Where haptic pulses go to be felt. The desktop implements it with controller rumble.
#include "platform/haptics/Haptics.h"

class HapticsBackend {
public:
    // Motor strengths in [0, 1] and a duration: the pulse as a rumble.
    struct Rumble {
        float lowFrequency;
        float highFrequency;
        float seconds;
    };

    virtual ~HapticsBackend() = default;
    // Called for each pulse while haptics are on, on the main thread; must not block.
    virtual void Play(Haptics::Kind kind) = 0;

    // The house translation of a pulse kind into a rumble, so every rumble backend feels the same.
    static Rumble RumbleFor(Haptics::Kind kind);
};
