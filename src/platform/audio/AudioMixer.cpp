/*
 * Adds the playing clips into a caller's buffer while every method holds the same mutex. Play
 * appends a voice, and Mix moves each voice on by its pitch and drops those that have run out. The
 * music keeps its own position, which wraps instead of ending.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

void AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
    if (!clip || clip->samples.empty() || volume <= 0.0f || pitch <= 0.0f) return;
    std::lock_guard lock(_mutex);
    if (_muted) return;
    // New voices go to the back and erasing keeps the order, so the front is the oldest.
    if (_voices.size() >= MaxVoices) _voices.erase(_voices.begin());
    _voices.push_back({std::move(clip), std::min(volume, 1.0f), pitch});
}

void AudioMixer::Mix(float* out, size_t frames) {
    std::lock_guard lock(_mutex);
    if (_muted) return;
    if (_music && !_music->samples.empty()) {
        const std::vector<float>& s = _music->samples;
        for (size_t i = 0; i < frames; ++i) {
            out[i] += _musicVolume * s[_musicPosition];
            if (++_musicPosition == s.size()) _musicPosition = 0;
        }
    }
    for (Voice& v : _voices) {
        const std::vector<float>& s = v.clip->samples;
        // Interpolation reads the sample after the current one, so a voice ends at the last index.
        // At pitch 1.5 the second frame sits at 1.5, halfway between samples 1 and 2. Play turns
        // empty clips away, so size() - 1 can't wrap.
        const double end = static_cast<double>(s.size() - 1);
        for (size_t i = 0; i < frames && v.position < end; ++i) {
            size_t at = static_cast<size_t>(v.position);
            float f = static_cast<float>(v.position - static_cast<double>(at));
            out[i] += v.volume * (s[at] + (s[at + 1] - s[at]) * f);
            v.position += v.step;
        }
    }
    std::erase_if(_voices, [](const Voice& v) {
        return v.position >= static_cast<double>(v.clip->samples.size() - 1);
    });
}

void AudioMixer::Clear() {
    std::lock_guard lock(_mutex);
    _voices.clear();
    _music.reset();
}

void AudioMixer::SetMusic(std::shared_ptr<const AudioClip> clip, float volume) {
    std::lock_guard lock(_mutex);
    if (_muted || (clip && clip->samples.empty())) clip = nullptr;
    // Setting the clip that is already playing only changes its volume; the loop carries on where
    // it was.
    if (clip != _music) _musicPosition = 0;
    _music = std::move(clip);
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioMixer::musicPlaying() const {
    std::lock_guard lock(_mutex);
    return _music != nullptr;
}

bool AudioMixer::muted() const {
    std::lock_guard lock(_mutex);
    return _muted;
}

void AudioMixer::SetMuted(bool muted) {
    std::lock_guard lock(_mutex);
    _muted = muted;
    if (muted) {
        _voices.clear();
        _music.reset();
    }
}

size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}
