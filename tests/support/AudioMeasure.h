#pragma once
// Measures of mixed sound for the audio tests: how loud a buffer gets and what tone it plays.
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace AudioMeasure {

// The largest absolute sample.
inline float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s)
        p = std::max(p, std::abs(v));
    return p;
}

// Upward zero crossings per second: the tone's frequency, near enough for a clean tone.
inline float Frequency(const std::vector<float>& s) {
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    return static_cast<float>(crossings) / (static_cast<float>(s.size()) / AudioClip::SampleRate);
}

} // namespace AudioMeasure
