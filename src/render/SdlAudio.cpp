/*
 * Ties the sound device's life to the object: the constructor starts SDL's audio subsystem, opens
 * a device and unpauses it, after which SDL's thread calls Fill for each buffer. The destructor
 * undoes only the steps that succeeded.
 */
#include "render/SdlAudio.h"

#include "platform/Debug.h"
#include "platform/audio/Audio.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>
#include <string>

SdlAudio::SdlAudio() {
    _ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!_ready) {
        Debug::Log(std::string("no sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512; // about 12 ms: effects start with the frame that plays them
    want.callback = &SdlAudio::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        Debug::Log(std::string("no sound device: ") + SDL_GetError());
        return;
    }
    Audio::ClipOf(Audio::Sound::PieceJoined); // make the clips now, not at the first effect of a run
    Audio::PlayMusic();
    // SDL opens a device paused, so Fill first runs after this call, with the music already
    // started.
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudio::~SdlAudio() {
    if (_device) SDL_CloseAudioDevice(_device);
    if (_ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Fill(void*, uint8_t* stream, int bytes) {
    std::memset(stream, 0, static_cast<size_t>(bytes));
    auto* out = reinterpret_cast<float*>(stream);
    // With one channel a frame is a single float: 2048 bytes make 512 frames.
    size_t frames = static_cast<size_t>(bytes) / sizeof(float);
    Audio::mixer().Mix(out, frames);
    for (size_t i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
