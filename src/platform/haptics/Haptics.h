#pragma once
// Short vibration pulses for game feedback. Every pulse played while haptics are on is recorded with
// its kind and the game time, and handed to the backend (the desktop's controller rumble, a phone's
// vibrator); while off, pulses are dropped without a trace. Engine::Reset clears the record and turns
// haptics back on; the backend stays.
#include <cstdint>
#include <deque>
#include <string_view>

class HapticsBackend;

class Haptics {
public:
    enum class Kind { LightImpact, MediumImpact, HeavyImpact, SoftImpact, Failure };

    struct Pulse {
        Kind kind;
        double time; // game time when it played
    };

    static void Play(Kind kind);

    // The global switch (the player's vibration setting).
    static bool enabled();
    static void SetEnabled(bool enabled);

    // Not owned; nullptr plays nothing but still records. The backend must outlive its registration.
    static void SetBackend(HapticsBackend* backend);
    static HapticsBackend* backend();

    // The most recent pulses played, oldest first (at most MaxRecorded are kept).
    static const std::deque<Pulse>& played();
    // Pulses played since the last reset, including those no longer kept in played().
    static uint64_t playedCount();
    static void ClearRecord();
    static std::string_view KindName(Kind kind);

    static constexpr size_t MaxRecorded = 4096;
};
