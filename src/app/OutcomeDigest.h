#pragma once
// A fingerprint of how a run went, to tell two runs apart: every frame the runner's path (its position,
// to a thousandth of a unit), its count and state, the level being played and the money (to a cent), then
// the save file the run left. Rounding keeps the last bits of a float out of it; what a player could
// see differ changes it. FNV-1a over those values, 64 bits.
#include "platform/Object.h"

#include <cstdint>
#include <filesystem>
#include <string>

class PlayerController;

class OutcomeDigest {
public:
    // After a frame has run.
    void Observe();
    // Folds in the save file of the data directory (its absence too) and gives the digest.
    uint64_t Finish(const std::filesystem::path& dataDir);
    // "0x" and sixteen hex digits.
    static std::string Hex(uint64_t digest);

private:
    void Add(const void* data, size_t size);
    void Add(int64_t v) { Add(&v, sizeof v); }

    uint64_t _hash = 14695981039346656037ULL;
    Ref<PlayerController> _runner;
};
