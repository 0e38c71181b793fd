/*
 * Builds each sound by adding notes and noise bursts into one growing sample buffer, then clamping
 * the result into an AudioClip. Note and Noise take start times in seconds and lengthen the buffer
 * as needed, so layers may overlap and be written in any order. Nothing is kept between calls and
 * the noise seed is fixed, so a function returns the same samples each time.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr float TwoPi = 6.28318530718f;
constexpr float Rate = static_cast<float>(AudioClip::SampleRate);

enum class Wave { Sine, Square, Triangle };

float Oscillator(Wave wave, float phase) { // phase in cycles
    // Keeps only the fraction of the cycle, so callers can let the phase grow without wrapping it.
    float f = phase - std::floor(phase);
    switch (wave) {
    case Wave::Square:
        return f < 0.5f ? 0.6f : -0.6f;
    case Wave::Triangle:
        // Runs from 1 at f = 0 through 0 at 0.25 down to -1 at 0.5, then back up.
        return 4.0f * std::abs(f - 0.5f) - 1.0f;
    case Wave::Sine:
        break;
    }
    return std::sin(TwoPi * f);
}

// One note: frequency sliding from f0 to f1, a quick attack and an exponential-ish decay, added into out
// from start seconds on.
void Note(std::vector<float>& out, float start, float seconds, float f0, float f1, float volume, Wave wave,
          float decay = 6.0f) {
    size_t first = static_cast<size_t>(start * Rate);
    size_t count = static_cast<size_t>(seconds * Rate);
    // The buffer only grows and new room is silent, so a layer never cuts off an earlier, longer
    // one.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    float phase = 0.0f;
    constexpr float Attack = 0.004f;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / Rate;
        float k = t / seconds;
        float freq = f0 + (f1 - f0) * k;
        // The phase is summed sample by sample because the frequency moves. Multiplying the
        // current frequency by t would slide twice as far: 880 to 1320 Hz would end up sounding at
        // 1760 Hz.
        phase += freq / Rate;
        // The rise takes 0.004 s, about 176 samples, so the note starts from zero without a click.
        // The decay runs on k, the share of the note played, so the same decay value gives long
        // and short notes the same shape. With decay 4, halfway through, the level is exp(-2) *
        // 0.5, about 0.07.
        float envelope = std::min(t / Attack, 1.0f) * std::exp(-decay * k) * (1.0f - k); // ends at zero
        out[first + i] += volume * envelope * Oscillator(wave, phase);
    }
}

// Quiet noise under a tone (a fixed generator: the same clip every time). dull in (0, 1]: how much of the
// white noise each sample keeps (lower is duller).
void Noise(std::vector<float>& out, float start, float seconds, float volume, float dull = 0.2f) {
    size_t first = static_cast<size_t>(start * Rate);
    size_t count = static_cast<size_t>(seconds * Rate);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    // Restarting from the same seed in each call is what makes the clip repeatable. The unsigned
    // arithmetic below wraps by definition, so overflow is part of the generator.
    uint32_t state = 0x9e3779b9u;
    float low = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^24 gives [0, 1), which is then
        // stretched to [-1, 1).
        float white = static_cast<float>(state >> 8) / static_cast<float>(1 << 24) * 2.0f - 1.0f;
        // A one-pole low-pass filter: low moves towards the new noise by the share dull. At 1 it
        // is the white noise itself; at 0.2 it covers a fifth of the distance, which smooths out
        // the high frequencies.
        low += dull * (white - low);
        float k = static_cast<float>(i) / static_cast<float>(count);
        float attack = std::min(static_cast<float>(i) / (0.004f * Rate), 1.0f);
        // The squared fall brings the burst down faster than a straight line: a quarter of the
        // level is left at the halfway point.
        out[first + i] += volume * attack * low * (1.0f - k) * (1.0f - k);
    }
}

// Limits the peaks of overlapping layers by cutting them at 0.95. The rest of the clip isn't
// scaled, so a layer's volume stays as given unless the sum goes over.
AudioClip Clip(std::vector<float> samples) {
    for (float& s : samples)
        s = std::clamp(s, -0.95f, 0.95f);
    return AudioClip{std::move(samples)};
}
} // namespace

namespace SoundSynth {

// The slide from 880 to 1320 Hz is a rise of a fifth within 0.09 s.
AudioClip PieceJoined() {
    std::vector<float> s;
    Note(s, 0.0f, 0.09f, 880.0f, 1320.0f, 0.45f, Wave::Triangle, 4.0f);
    return Clip(std::move(s));
}

AudioClip PieceLost() {
    std::vector<float> s;
    Note(s, 0.0f, 0.28f, 420.0f, 160.0f, 0.5f, Wave::Square, 3.0f);
    Noise(s, 0.0f, 0.12f, 0.25f);
    return Clip(std::move(s));
}

// The second note starts at 0.06 s, before the first ends at 0.07 s, so there is no gap between
// them. The clip lasts 0.22 s.
AudioClip Coin() {
    std::vector<float> s;
    Note(s, 0.0f, 0.07f, 1568.0f, 1568.0f, 0.35f, Wave::Square, 3.0f);
    Note(s, 0.06f, 0.16f, 2093.0f, 2093.0f, 0.35f, Wave::Square, 4.0f);
    return Clip(std::move(s));
}

// Notes start 0.07 s apart but ring for 0.3 s, so from 0.14 s all three sound together as a chord.
// The clip lasts 0.44 s.
AudioClip Gate() {
    std::vector<float> s;
    const float notes[] = {659.3f, 830.6f, 987.8f};
    for (int i = 0; i < 3; ++i)
        Note(s, 0.07f * static_cast<float>(i), 0.3f, notes[i], notes[i], 0.3f, Wave::Sine, 4.0f);
    return Clip(std::move(s));
}

AudioClip Hit() {
    std::vector<float> s;
    Note(s, 0.0f, 0.2f, 140.0f, 60.0f, 0.7f, Wave::Sine, 5.0f);
    Noise(s, 0.0f, 0.15f, 0.5f);
    return Clip(std::move(s));
}

// Each note is doubled an octave up at a quarter of its volume. The last one starts at 0.36 s and
// is held for 0.7 s, which makes the clip 1.06 s long.
AudioClip Win() {
    std::vector<float> s;
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        float length = i == 3 ? 0.7f : 0.2f;
        Note(s, 0.12f * static_cast<float>(i), length, notes[i], notes[i], 0.32f, Wave::Triangle, 2.5f);
        Note(s, 0.12f * static_cast<float>(i), length, notes[i] * 2.0f, notes[i] * 2.0f, 0.08f, Wave::Sine,
             3.0f);
    }
    return Clip(std::move(s));
}

// The first two notes hold their pitch; the last sags by 6 percent, from 293.7 to about 276 Hz,
// over its 0.6 s.
AudioClip Lose() {
    std::vector<float> s;
    const float notes[] = {392.0f, 349.2f, 293.7f};
    for (int i = 0; i < 3; ++i) {
        float length = i == 2 ? 0.6f : 0.25f;
        Note(s, 0.22f * static_cast<float>(i), length, notes[i], notes[i] * (i == 2 ? 0.94f : 1.0f), 0.35f,
             Wave::Triangle, 2.5f);
    }
    return Clip(std::move(s));
}

// The ping enters at 0.12 s, while the swoop is still sounding until 0.18 s, and outlasts it to
// 0.37 s.
AudioClip EnemyBeaten() {
    std::vector<float> s;
    Note(s, 0.0f, 0.18f, 220.0f, 660.0f, 0.5f, Wave::Square, 3.0f);
    Noise(s, 0.0f, 0.06f, 0.3f);
    Note(s, 0.12f, 0.25f, 1318.5f, 1318.5f, 0.3f, Wave::Sine, 4.0f);
    return Clip(std::move(s));
}

AudioClip BridgeSegment() {
    std::vector<float> s;
    Note(s, 0.0f, 0.07f, 520.0f, 380.0f, 0.45f, Wave::Triangle, 6.0f);
    Noise(s, 0.0f, 0.03f, 0.25f, 0.5f);
    return Clip(std::move(s));
}

// The noise runs 0.03 s longer than the tone, so the noise sets the clip's length.
AudioClip RopeTear() {
    std::vector<float> s;
    Noise(s, 0.0f, 0.28f, 0.6f, 0.6f);
    Note(s, 0.0f, 0.25f, 300.0f, 90.0f, 0.35f, Wave::Square, 3.0f);
    return Clip(std::move(s));
}

// With 0.12 s notes started every 0.045 s, up to three overlap. Square waves peak at 0.6, so they
// reach at most 3 * 0.22 * 0.6, about 0.4, well under the clamp.
AudioClip CashPile() {
    std::vector<float> s;
    const float notes[] = {2637.0f, 3136.0f, 2349.3f, 3520.0f, 2793.8f};
    for (int i = 0; i < 5; ++i)
        Note(s, 0.045f * static_cast<float>(i), 0.12f, notes[i], notes[i], 0.22f, Wave::Square, 5.0f);
    return Clip(std::move(s));
}

AudioClip Button() {
    std::vector<float> s;
    Note(s, 0.0f, 0.06f, 1200.0f, 900.0f, 0.3f, Wave::Sine, 5.0f);
    return Clip(std::move(s));
}

// The quiet second layer is at three times the frequency, an octave and a fifth above each note.
// The held last note starts at 0.24 s and ends the clip at 0.74 s.
AudioClip AdReward() {
    std::vector<float> s;
    const float notes[] = {784.0f, 987.8f, 1174.7f, 1568.0f};
    for (int i = 0; i < 4; ++i) {
        float length = i == 3 ? 0.5f : 0.16f;
        Note(s, 0.08f * static_cast<float>(i), length, notes[i], notes[i], 0.28f, Wave::Triangle, 3.0f);
        Note(s, 0.08f * static_cast<float>(i), length, notes[i] * 3.0f, notes[i] * 3.0f, 0.05f, Wave::Sine,
             4.0f);
    }
    return Clip(std::move(s));
}

AudioClip MusicLoop() {
    // 112 beats a minute, four beats a bar, one chord a bar: C, G, A minor, F, played twice with the
    // lead's second half an answer to its first.
    constexpr float Beat = 60.0f / 112.0f;
    constexpr int Bars = 8;
    const float roots[] = {130.81f, 98.0f, 110.0f, 87.31f}; // C3 G2 A2 F2
    const float chords[][3] = {{261.63f, 329.63f, 392.0f},
                               {246.94f, 293.66f, 392.0f},
                               {261.63f, 329.63f, 440.0f},
                               {261.63f, 349.23f, 440.0f}};
    // The lead: one note per half beat (0 = rest), a bar a row.
    const float lead[Bars][8] = {
        {659.3f, 0, 784.0f, 0, 659.3f, 587.3f, 523.3f, 0}, {587.3f, 0, 784.0f, 0, 587.3f, 0, 493.9f, 0},
        {523.3f, 0, 659.3f, 0, 880.0f, 0, 784.0f, 0},      {698.5f, 0, 659.3f, 0, 587.3f, 0, 523.3f, 0},
        {659.3f, 0, 784.0f, 0, 1046.5f, 0, 987.8f, 0},     {880.0f, 0, 784.0f, 0, 587.3f, 0, 659.3f, 0},
        {523.3f, 0, 587.3f, 0, 659.3f, 0, 784.0f, 0},      {698.5f, 0, 587.3f, 0, 523.3f, 0, 0, 0}};
    // The exact loop length: 32 beats of about 0.536 s, roughly 17.1 s or 756,000 samples. It has
    // to follow Beat and Bars, or the repeat would fall off the beat.
    const size_t total = static_cast<size_t>(Beat * 4.0f * Bars * Rate);
    std::vector<float> s(total, 0.0f);
    for (int bar = 0; bar < Bars; ++bar) {
        const float at = static_cast<float>(bar) * 4.0f * Beat;
        // The chords repeat every four bars, while the lead is indexed by the bar itself and so
        // runs through all eight rows.
        const int chord = bar % 4;
        for (int beat = 0; beat < 4; ++beat) {
            // Bass on every beat, root and fifth; soft chord stabs on the off-beats.
            float root = roots[chord] * (beat % 2 == 0 ? 1.0f : 1.5f);
            // Holding each bass note for 0.9 of a beat leaves a small gap before the next.
            Note(s, at + static_cast<float>(beat) * Beat, Beat * 0.9f, root, root, 0.16f, Wave::Triangle,
                 3.0f);
            for (float f : chords[chord])
                Note(s, at + (static_cast<float>(beat) + 0.5f) * Beat, Beat * 0.45f, f, f, 0.035f,
                     Wave::Square, 4.0f);
        }
        for (int step = 0; step < 8; ++step) {
            if (lead[bar][step] <= 0.0f) continue;
            // Steps are half a beat apart but a note lasts 0.9 of a beat, so lead notes on
            // neighbouring steps overlap and flow into each other.
            Note(s, at + static_cast<float>(step) * Beat * 0.5f, Beat * 0.9f, lead[bar][step],
                 lead[bar][step], 0.09f, Wave::Sine, 2.5f);
        }
        // A light tick on every half beat keeps it moving.
        for (int step = 0; step < 8; ++step)
            Noise(s, at + static_cast<float>(step) * Beat * 0.5f, 0.03f, step % 2 == 0 ? 0.05f : 0.025f,
                  0.9f);
    }
    // Notes that ring past the end are folded back onto the start, so the loop has no seam.
    if (s.size() > total) {
        // The overhang must be shorter than the loop itself; otherwise part of it would be added
        // beyond total and cut off by the resize.
        for (size_t i = total; i < s.size(); ++i)
            s[i - total] += s[i];
        s.resize(total);
    }
    // Clamping comes after the fold, because folding adds to samples already in place.
    return Clip(std::move(s));
}

} // namespace SoundSynth
