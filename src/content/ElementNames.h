#pragma once
// The names a level places course elements by. The builders' table (ElementTable.cpp) lists its entries
// in this order, which it checks when it is compiled; the level-file reader checks kinds against this
// list without needing the builders.
#include <array>
#include <string_view>

namespace CourseElements {

inline constexpr std::array<std::string_view, 11> ElementKinds = {
    "Enemy", "Obstacle", "Bump",      "Divider", "RotatingPlatform", "Gate", "JumpPad",
    "Swing", "Bridge",   "SpeedRoad", "Hill",
};

} // namespace CourseElements
