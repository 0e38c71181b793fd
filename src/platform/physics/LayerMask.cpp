/*
 * Keeps one process-wide table of 32 layer names and answers lookups in both directions by reading
 * it. An empty entry means an unnamed layer, and masks are built by looking up each name in turn.
 */
#include "platform/physics/LayerMask.h"

#include <array>

namespace {
std::array<std::string, 32>& names() {
    // Built on the first call, so the table is ready even for code that runs during static
    // initialisation.
    static std::array<std::string, 32> table = [] {
        std::array<std::string, 32> t{};
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        return t;
    }();
    return table;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& t = names();
    for (int i = 0; i < 32; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return names()[static_cast<size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) return false;
    // An empty name yields -1 here and passes, which is how a name gets cleared. Giving a layer
    // the name it already has passes too.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) return false;
    names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    unsigned mask = 0;
    // "Default" and "Water" give 1 | 16 = 17. The shift is unsigned so that layer 31 can use the
    // top bit.
    for (std::string_view n : layerNames)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}
