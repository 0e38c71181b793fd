#pragma once
// Haptic pulses as rumble on the first SDL game controller that offers it. Controllers plugged in later
// are picked up at the next pulse; without one, pulses are not felt (Haptics still records them).
#include "platform/haptics/HapticsBackend.h"

struct _SDL_GameController;

class SdlRumble final : public HapticsBackend {
public:
    SdlRumble();
    ~SdlRumble() override;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    void Play(Haptics::Kind kind) override;
    // Whether a controller is open now (looks for one when none is).
    bool hasController();
    // Rumbles a controller accepted since this backend was made.
    int rumblesSent() const { return _sent; }

private:
    _SDL_GameController* Controller();

    _SDL_GameController* _controller = nullptr;
    bool _ready = false;
    int _sent = 0;
};
