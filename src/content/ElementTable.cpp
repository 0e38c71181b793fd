// The course elements by name, for levels that place them from data.
#include "content/CourseElements.h"
#include "content/ElementNames.h"

#include <algorithm>
#include <iterator>

namespace CourseElements {

namespace {
using Builder = GameObject* (*)(const Vector3&, const ElementSettings&);
// The builder is a plain function pointer, so the lambdas in the table must not capture anything.
struct Entry {
    std::string_view name;
    Builder build;
};

// Each lambda adapts the common signature to one element's own parameters. Divider, Swing, Bridge,
// SpeedRoad and Hill take only z from the position, so x and y have no effect on them, while Gate
// uses x as well. Settings that an element does not use are ignored.
constexpr Entry Table[] = {
    {"Enemy",
     [](const Vector3& p, const ElementSettings& s) { return AddEnemy(p, s.enemyLevel, s.enemyWalksPath); }},
    {"Obstacle", [](const Vector3& p, const ElementSettings& s) { return AddObstacle(p, s.obstacle); }},
    {"Bump", [](const Vector3& p, const ElementSettings&) { return AddBump(p); }},
    {"Divider", [](const Vector3& p, const ElementSettings& s) { return AddDivider(p.z, s.length); }},
    {"RotatingPlatform",
     [](const Vector3& p, const ElementSettings& s) { return AddRotatingPlatform(p, s.radius); }},
    {"Gate", [](const Vector3& p,
                const ElementSettings& s) { return AddGate(p.z, s.cost, s.gateType, s.pathLength, p.x); }},
    {"JumpPad", [](const Vector3& p, const ElementSettings& s) { return AddJumpPad(p, s.jumpOffset); }},
    {"Swing", [](const Vector3& p, const ElementSettings&) { return AddSwing(p.z); }},
    {"Bridge",
     [](const Vector3& p, const ElementSettings& s) { return AddBridge(p.z, s.length, s.heightDifference); }},
    {"SpeedRoad",
     [](const Vector3& p, const ElementSettings& s) {
         return AddSpeedRoad(p.z, s.length, s.speedMultiplier, s.camOffset);
     }},
    {"Hill", [](const Vector3& p, const ElementSettings& s) { return AddHill(p.z, s.length, s.height); }},
};

// Sizes are compared first, so the loop cannot run past the end of the shorter list.
constexpr bool FollowsTheNames() {
    if (std::size(Table) != ElementKinds.size()) return false;
    for (size_t i = 0; i < ElementKinds.size(); ++i)
        if (Table[i].name != ElementKinds[i]) return false;
    return true;
}
// Adding, removing or moving a kind in only one of the two lists stops the build here, instead of
// leaving a name that finds no builder.
static_assert(FollowsTheNames(), "every element name needs its builder, in the same order");
} // namespace

// Looks for an exact, case-sensitive match and returns null for an unknown name without building
// anything, so callers must check the result.
GameObject* Place(std::string_view name, const Vector3& position, const ElementSettings& settings) {
    auto it =
        std::find_if(std::begin(Table), std::end(Table), [name](const Entry& e) { return e.name == name; });
    return it == std::end(Table) ? nullptr : it->build(position, settings);
}

} // namespace CourseElements
