#pragma once
// The game's sound effects. Every effect played while sound is on is recorded with its kind, pitch and
// the game time, and started in the mixer, which a backend drains (SDL's audio device in the window;
// nobody headless and in tests, where the record and the mixer's own output are what can be checked).
// While sound is off, effects are dropped without a trace. The clips are synthesised in code the first
// time any effect plays. Engine::Reset clears the record and the voices and turns sound back on.
#include "platform/audio/AudioMixer.h"

#include <cstdint>
#include <deque>
#include <string_view>

class Audio {
public:
    enum class Sound {
        PieceJoined,
        PieceLost,
        Coin,
        Gate,
        Hit,
        Win,
        Lose,
        EnemyBeaten,
        BridgeSegment,
        RopeTear,
        CashPile,
        Button,
        AdReward,
        Count
    };

    struct Played {
        Sound sound;
        float pitch;
        double time; // game time when it played
    };

    // Starts the effect at pitch (1 = as made); never blocks on the device.
    static void Play(Sound sound, float pitch = 1.0f);

    // The global switch (the player's sound setting).
    static bool enabled();
    static void SetEnabled(bool enabled);

    // The music loop: made the first time it is asked for, then played round and round under the
    // effects until stopped. Silent while sound is off (it picks up again from its start once sound is
    // back on and the music still wanted).
    static void PlayMusic();
    static void StopMusic();
    static bool musicWanted();
    static std::shared_ptr<const AudioClip> MusicClip();

    static AudioMixer& mixer();
    // The clip an effect plays (made on first use).
    static std::shared_ptr<const AudioClip> ClipOf(Sound sound);

    // The most recent effects played, oldest first (at most MaxRecorded are kept).
    static const std::deque<Played>& played();
    static uint64_t playedCount();
    static void ClearRecord();
    static std::string_view SoundName(Sound sound);

    // Record, voices and music cleared, sound on (Engine::Reset).
    static void Reset();

    static constexpr size_t MaxRecorded = 1024;
};
