#pragma once
// When an offer is due: an offer with start level s and frequency f is due at level L when L >= s and
// L - s is a whole multiple of f. A frequency of 0 makes it due only at s; a negative one acts as its
// absolute value.
#include <cstdlib>

namespace LevelFrequency {
inline bool IsDue(int level, int startLevel, int frequency) {
    if (level < startLevel) return false;
    const int f = std::abs(frequency);
    return f == 0 ? level == startLevel : (level - startLevel) % f == 0;
}
} // namespace LevelFrequency
