#pragma once
// Small helpers shared by the benchmark programs that run their own rounds.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace bench {
// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The value of a "--name=N" argument (at least 1), or fallback when it is not given.
inline int CountArgument(int argc, char** argv, const char* prefix, int fallback) {
    const size_t length = std::strlen(prefix);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, length) == 0) return std::max(1, std::atoi(argv[i] + length));
    return fallback;
}
} // namespace bench
