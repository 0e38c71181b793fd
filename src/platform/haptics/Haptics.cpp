/*
 * Records played pulses and forwards them to an optional backend. All the static methods work on
 * one shared state, which is created and registered with the engine on first use so that an engine
 * reset reaches it.
 */
#include "platform/haptics/Haptics.h"

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/haptics/HapticsBackend.h"

namespace {
struct State final : FrameSystem {
    bool enabled = true;
    HapticsBackend* backend = nullptr;
    std::deque<Haptics::Pulse> played;
    uint64_t count = 0;

    // The backend pointer is left out, so its registration survives a reset.
    void OnReset() override {
        enabled = true;
        played.clear();
        count = 0;
    }
};

State& state() {
    // Never destroyed: the engine keeps a pointer to it until the process ends.
    static State& s = []() -> State& {
        auto* created = new State;
        Engine::AddSystem(created);
        return *created;
    }();
    return s;
}
} // namespace

void Haptics::Play(Kind kind) {
    State& s = state();
    if (!s.enabled) return;
    // Makes room before adding, so the record never exceeds MaxRecorded. After 4097 pulses the
    // first is gone, while the count reads 4097.
    if (s.played.size() >= MaxRecorded) s.played.pop_front();
    s.played.push_back({kind, Time::GameTimeAsDouble()});
    s.count++;
    // Runs last, so the pulse is already recorded when the backend sees it.
    if (s.backend) s.backend->Play(kind);
}

bool Haptics::enabled() {
    return state().enabled;
}
void Haptics::SetEnabled(bool enabled) {
    state().enabled = enabled;
}
void Haptics::SetBackend(HapticsBackend* backend) {
    state().backend = backend;
}
HapticsBackend* Haptics::backend() {
    return state().backend;
}
const std::deque<Haptics::Pulse>& Haptics::played() {
    return state().played;
}
uint64_t Haptics::playedCount() {
    return state().count;
}

// Leaves the on/off switch and the backend as they are.
void Haptics::ClearRecord() {
    state().played.clear();
    state().count = 0;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view Haptics::KindName(Kind kind) {
    switch (kind) {
    case Kind::LightImpact:
        return "LightImpact";
    case Kind::MediumImpact:
        return "MediumImpact";
    case Kind::HeavyImpact:
        return "HeavyImpact";
    case Kind::SoftImpact:
        return "SoftImpact";
    case Kind::Failure:
        return "Failure";
    }
    return "Unknown";
}
