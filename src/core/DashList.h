#pragma once
// Remote values that carry a list write it as entries joined by '-' ("1-2-3", "2-1.4-1.2"). Entries are
// trimmed of white space and parsed the invariant way: a leading sign, decimal digits, and for reals a
// decimal point and an exponent.
#include <optional>
#include <string_view>
#include <vector>

class DashList {
public:
    DashList() = delete;

    // The entries between the dashes, untrimmed; "" gives one empty entry.
    static std::vector<std::string_view> Split(std::string_view text);
    static std::string_view Trim(std::string_view text);
    // A whole number in the int range, or nothing.
    static std::optional<int> ParseInt(std::string_view entry);
    // A finite float, or nothing.
    static std::optional<float> ParseFloat(std::string_view entry);
    // Every entry as an int, or nothing when any entry is not one.
    static std::optional<std::vector<int>> ParseInts(std::string_view text);
};
