/*
 * Plays synthesized effects and looping music through one mixer, with all state in a single object
 * shared by the static methods. Play logs an effect and passes its clip to the mixer; clips are
 * built on first need and then reused. Music follows two flags, wanted and enabled, so a request
 * made while sound is off is remembered and honoured when it comes back on. The state registers
 * itself with the engine, whose reset call restores the defaults but keeps the finished clips.
 */
#include "platform/audio/Audio.h"

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/audio/SoundSynth.h"

#include <array>

namespace {
struct State final : FrameSystem {
    bool enabled = true;
    AudioMixer mixer;
    // One slot for each sound before Count, indexed by the enum value and empty until ClipOf fills
    // it.
    std::array<std::shared_ptr<const AudioClip>, static_cast<size_t>(Audio::Sound::Count)> clips;
    std::deque<Audio::Played> played;
    uint64_t count = 0;
    std::shared_ptr<const AudioClip> music;
    bool musicWanted = false;

    void OnReset() override { Audio::Reset(); }
};

State& state() {
    // Never destroyed: the engine keeps a pointer to it, and the audio thread may drain the mixer, until
    // the process ends.
    static State& s = []() -> State& {
        // The static's initializer runs once, even if two threads arrive together, so the system
        // is added once. Nothing called from here may enter state() again, because the static is
        // still being initialized.
        auto* created = new State;
        Engine::AddSystem(created);
        return *created;
    }();
    return s;
}

AudioClip Make(Audio::Sound sound) {
    switch (sound) {
    case Audio::Sound::PieceJoined:
        return SoundSynth::PieceJoined();
    case Audio::Sound::PieceLost:
        return SoundSynth::PieceLost();
    case Audio::Sound::Coin:
        return SoundSynth::Coin();
    case Audio::Sound::Gate:
        return SoundSynth::Gate();
    case Audio::Sound::Hit:
        return SoundSynth::Hit();
    case Audio::Sound::Win:
        return SoundSynth::Win();
    case Audio::Sound::Lose:
        return SoundSynth::Lose();
    case Audio::Sound::EnemyBeaten:
        return SoundSynth::EnemyBeaten();
    case Audio::Sound::BridgeSegment:
        return SoundSynth::BridgeSegment();
    case Audio::Sound::RopeTear:
        return SoundSynth::RopeTear();
    case Audio::Sound::CashPile:
        return SoundSynth::CashPile();
    case Audio::Sound::Button:
        return SoundSynth::Button();
    case Audio::Sound::AdReward:
        return SoundSynth::AdReward();
    case Audio::Sound::Count:
        break;
    }
    // Count is no sound and yields an empty clip.
    return {};
}
} // namespace

void Audio::Play(Sound sound, float pitch) {
    State& s = state();
    // While sound is off, an effect is neither logged nor counted.
    if (!s.enabled || sound == Sound::Count) return;
    // Drops the oldest entry to bound the log; count goes on growing, so it can exceed the log's
    // size.
    if (s.played.size() >= MaxRecorded) s.played.pop_front();
    s.played.push_back({sound, pitch, Time::GameTimeAsDouble()});
    s.count++;
    s.mixer.Play(ClipOf(sound), 0.8f, pitch);
}

bool Audio::enabled() {
    return state().enabled;
}

namespace {
constexpr float MusicVolume = 0.45f;
}

void Audio::SetEnabled(bool enabled) {
    State& s = state();
    s.enabled = enabled;
    s.mixer.SetMuted(!enabled);
    // Music requested while sound was off never reached the mixer, so it is handed over here.
    if (enabled && s.musicWanted) s.mixer.SetMusic(MusicClip(), MusicVolume);
}

void Audio::PlayMusic() {
    State& s = state();
    s.musicWanted = true;
    // The second test lets repeated calls leave a running track alone.
    if (s.enabled && !s.mixer.musicPlaying()) s.mixer.SetMusic(MusicClip(), MusicVolume);
}

void Audio::StopMusic() {
    State& s = state();
    s.musicWanted = false;
    s.mixer.SetMusic(nullptr);
}

bool Audio::musicWanted() {
    return state().musicWanted;
}

std::shared_ptr<const AudioClip> Audio::MusicClip() {
    State& s = state();
    if (!s.music) s.music = std::make_shared<const AudioClip>(SoundSynth::MusicLoop());
    return s.music;
}

AudioMixer& Audio::mixer() {
    return state().mixer;
}

std::shared_ptr<const AudioClip> Audio::ClipOf(Sound sound) {
    State& s = state();
    if (sound == Sound::Count) return nullptr;
    auto& clip = s.clips[static_cast<size_t>(sound)];
    // clip is a reference to the array slot, so after the loop it holds the new clip without
    // another lookup.
    if (!clip) {
        // Made once for the whole game: all of them at the first effect, so later ones cost nothing.
        for (size_t i = 0; i < s.clips.size(); ++i)
            if (!s.clips[i]) s.clips[i] = std::make_shared<const AudioClip>(Make(static_cast<Sound>(i)));
    }
    return clip;
}

const std::deque<Audio::Played>& Audio::played() {
    return state().played;
}
uint64_t Audio::playedCount() {
    return state().count;
}
void Audio::ClearRecord() {
    state().played.clear();
    state().count = 0;
}

void Audio::Reset() {
    State& s = state();
    s.enabled = true;
    s.mixer.SetMuted(false);
    s.mixer.Clear();
    // If this stayed set, the next SetEnabled(true) would start music that nobody had asked for
    // since the reset.
    s.musicWanted = false;
    ClearRecord();
}

// The views point at string literals, so they stay valid for the whole run. Count and values
// outside the enum give "Unknown".
std::string_view Audio::SoundName(Sound sound) {
    switch (sound) {
    case Sound::PieceJoined:
        return "PieceJoined";
    case Sound::PieceLost:
        return "PieceLost";
    case Sound::Coin:
        return "Coin";
    case Sound::Gate:
        return "Gate";
    case Sound::Hit:
        return "Hit";
    case Sound::Win:
        return "Win";
    case Sound::Lose:
        return "Lose";
    case Sound::EnemyBeaten:
        return "EnemyBeaten";
    case Sound::BridgeSegment:
        return "BridgeSegment";
    case Sound::RopeTear:
        return "RopeTear";
    case Sound::CashPile:
        return "CashPile";
    case Sound::Button:
        return "Button";
    case Sound::AdReward:
        return "AdReward";
    case Sound::Count:
        break;
    }
    return "Unknown";
}
