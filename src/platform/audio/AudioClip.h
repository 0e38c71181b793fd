#pragma once
// A short sound as mono samples in [-1, 1] at AudioClip::SampleRate (the mixer's rate: no resampling
// beyond the pitch a voice plays at).
#include <vector>

struct AudioClip {
    static constexpr int SampleRate = 44100;
    std::vector<float> samples;

    float seconds() const { return static_cast<float>(samples.size()) / SampleRate; }
};
