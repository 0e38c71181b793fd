/*
 * Turns dash-joined text into views or numbers: the text is split, each entry is trimmed and
 * parsed, and a bad entry comes back as nullopt. The views point into the caller's text, which
 * must outlive them.
 */
#include "core/DashList.h"

#include <charconv>
#include <cmath>

// Every dash separates, even one meant as a sign: "-1" gives an empty entry and "1", so ParseInts
// returns nothing for it.
std::vector<std::string_view> DashList::Split(std::string_view text) {
    std::vector<std::string_view> entries;
    size_t start = 0;
    for (;;) {
        size_t dash = text.find('-', start);
        if (dash == std::string_view::npos) {
            entries.push_back(text.substr(start));
            return entries;
        }
        entries.push_back(text.substr(start, dash - start));
        start = dash + 1;
    }
}

std::string_view DashList::Trim(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\f\v";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

namespace {
// from_chars takes '-' but not '+'; a leading '+' is part of the invariant format.
std::string_view SkipPlus(std::string_view text) {
    // Drops the plus only when no second sign follows, so "+-5" still fails to parse.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}
} // namespace

std::optional<int> DashList::ParseInt(std::string_view entry) {
    std::string_view text = SkipPlus(Trim(entry));
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // from_chars stops at the first character it can't use, so the end check is what refuses
    // "12a".
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> DashList::ParseFloat(std::string_view entry) {
    std::string_view text = SkipPlus(Trim(entry));
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", hence the finite check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> DashList::ParseInts(std::string_view text) {
    std::vector<int> values;
    for (std::string_view entry : Split(text)) {
        std::optional<int> v = ParseInt(entry);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    return values;
}
