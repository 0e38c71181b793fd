#pragma once
// Low-poly scenery on the ground beside the road: trees (a trunk under one or two pyramids of leaves),
// bushes and rocks, coloured from the level's palette so every world looks of a piece. Placement comes
// from a fixed hash of the position (never the game's random numbers), so a level always looks the same
// and the scenery changes no run. The pieces are merged into a few vertex-coloured meshes, one per
// stretch of road ("SceneryStretch" objects under the "Scenery" holder), switched off while out of the
// camera's range (StretchCulling).
#include "platform/Math.h"

class GameObject;

namespace Scenery {
struct Colours {
    Color leaves;      // the main foliage
    Color leavesLight; // the second tier and some trees
    Color trunk;
    Color rock;
    Color bush;
};

// The colours a level's sky and ground give.
Colours ColoursFor(const Color& sky, const Color& ground);

// Nothing stands closer to the road's centre line than this.
inline constexpr float ClearHalfWidth = 5.6f;
inline constexpr float StretchLength = 120.0f;

// Scenery on both sides from z0 to z1 (the ground's height is groundY). Returns the stretches' holder,
// named "Scenery".
GameObject* Build(float z0, float z1, float groundY, const Colours& colours);
} // namespace Scenery
