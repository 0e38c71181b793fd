#include "platform/Random.h"

#include <random>

#include "platform/ProcessReset.h"

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e(0x5eed5eedULL);
    return e;
}

// Put back as a fresh launch has it by ProcessReset::ResetAll.
[[maybe_unused]] const bool resetHook =
    ProcessReset::Register(ProcessReset::Phase::State, "Random", [] { engine().seed(0x5eed5eedULL); });
} // namespace

void Random::InitState(uint64_t seed) { engine().seed(seed); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Uniform without the library's implementation-defined distribution, so runs match across compilers.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return min + static_cast<int>(engine()() % span);
}

float Random::value() { return static_cast<float>(engine()() >> 40) / static_cast<float>((1ULL << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }
