#pragma once
// A float as offer texts write it: its shortest form that reads back the same, whole values without
// decimals ("200", "2.5", "1e+20"), independent of the locale.
#include <charconv>
#include <string>

inline std::string ShortestNumber(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}
