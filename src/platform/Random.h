#pragma once
// The game's random numbers: one seedable generator, so a run with the same seed repeats exactly.
#include <cstdint>

class Random {
public:
    static void InitState(uint64_t seed);
    // Integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Float in [min, max] inclusive.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float value();
};
