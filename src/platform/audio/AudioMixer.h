#pragma once
// Mixes the voices of playing clips into mono float samples. Play() is called on the main thread, Mix()
// by whoever drains the sound (the SDL audio thread, or a test writing into its own buffer); both take
// one short lock, so playing a sound never waits on the device. At most MaxVoices play at once: a new
// voice beyond that takes the place of the oldest (nothing piles up while nobody drains the mixer).
#include "platform/audio/AudioClip.h"

#include <memory>
#include <mutex>
#include <vector>

class AudioMixer {
public:
    static constexpr size_t MaxVoices = 16;

    // Starts clip at volume (0..1) and pitch (1 = as made; 2 = an octave up and half as long).
    void Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f);
    // Adds the next frames of every voice into out (which the caller zeroes or fills), finished voices
    // dropped. Silent (out untouched) while muted.
    void Mix(float* out, size_t frames);
    // Stops every voice (and the music).
    void Clear();

    // One looping voice apart from the effects (it never counts against MaxVoices and never makes way):
    // clip plays round and round at volume from its start until SetMusic(nullptr). Muting stops it too.
    void SetMusic(std::shared_ptr<const AudioClip> clip, float volume = 1.0f);
    bool musicPlaying() const;

    bool muted() const;
    // Muting also stops what is playing, so unmuting never resumes a stale sound.
    void SetMuted(bool muted);
    size_t voiceCount() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        float step;
        double position = 0.0;
    };
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    std::shared_ptr<const AudioClip> _music;
    float _musicVolume = 1.0f;
    size_t _musicPosition = 0;
    bool _muted = false;
};
