#pragma once
// Names for the 32 physics layers and masks built from them. Built-in names: 0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; content may name the others.
#include <initializer_list>
#include <string>
#include <string_view>

class LayerMask {
public:
    // The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" when it has none (or is outside 0..31).
    static std::string LayerToName(int layer);
    // Names a layer (0..31); an empty name clears it. A name already used by another layer is refused.
    static bool SetLayerName(int layer, std::string name);
    // A bit mask with the bit of every named layer set; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names> static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
};
