/*
 * Keeps a list of reset hooks in registration order and sorts a copy by phase whenever they are
 * run or listed, so ResetAll and Names agree on the order.
 */
#include "platform/ProcessReset.h"

#include <algorithm>

namespace {
struct Entry {
    ProcessReset::Phase phase;
    const char* name;
    ProcessReset::Hook hook;
};

// Built on first use: hooks register from other files' static initialisers, in no fixed order.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<Entry> InRunOrder() {
    std::vector<Entry> sorted = Entries();
    // The sort must be stable: hooks registered as State A, Bus B, State C run as B, A, C.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry& a, const Entry& b) { return a.phase < b.phase; });
    return sorted;
}
} // namespace

bool ProcessReset::Register(Phase phase, const char* name, Hook hook) {
    Entries().push_back({phase, name, hook});
    return true;
}

void ProcessReset::ResetAll() {
    for (const Entry& entry : InRunOrder())
        entry.hook();
}

std::vector<std::string> ProcessReset::Names() {
    std::vector<std::string> names;
    for (const Entry& entry : InRunOrder())
        names.emplace_back(entry.name);
    return names;
}
