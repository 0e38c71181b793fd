#pragma once
// Plays the game's mixer (Audio::mixer()) through SDL's default audio device: mono float samples at the
// clips' rate, drained by SDL's audio thread. Without a device (a machine with no sound, a test) it stays
// closed and the game plays on silently.
#include <cstdint>

class SdlAudio {
public:
    // Opens the device and starts it; isOpen() says whether that worked.
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool isOpen() const { return _device != 0; }

private:
    static void Fill(void* self, uint8_t* stream, int bytes);
    uint32_t _device = 0;
    bool _ready = false;
};
