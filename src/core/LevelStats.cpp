/*
 * Holds the level's piece and gate tallies in two static stores, which the counting calls raise
 * and Reset clears. The same Reset is registered with ProcessReset, so a process-wide reset clears
 * them too.
 */
#include "core/LevelStats.h"

#include "platform/ProcessReset.h"

std::array<int, static_cast<std::size_t>(LevelStats::Cause::Count)> LevelStats::_pieces{};
LevelStats::Gates LevelStats::_gates{};

void LevelStats::Add(Cause cause, int pieces) {
    // Count is the array's size and not a cause, so using it as an index would write past the end.
    if (pieces > 0 && cause != Cause::Count) _pieces[static_cast<std::size_t>(cause)] += pieces;
}

int LevelStats::Get(Cause cause) {
    return cause == Cause::Count ? 0 : _pieces[static_cast<std::size_t>(cause)];
}

void LevelStats::GatePassed(float cost) {
    ++_gates.passed;
    _gates.costsMet += cost;
}

void LevelStats::GateCrashed() {
    ++_gates.crashed;
}

void LevelStats::Reset() {
    _pieces.fill(0);
    _gates = Gates();
}

namespace {
// Put back as a fresh launch has it by ProcessReset::ResetAll.
[[maybe_unused]] const bool resetHook =
    ProcessReset::Register(ProcessReset::Phase::State, "LevelStats", [] { LevelStats::Reset(); });
} // namespace
