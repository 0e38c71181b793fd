#pragma once
// The world around a level's road: the sky's gradient, distance fog that fades the road into the horizon,
// and ground below the road so it no longer floats in a void. All of it follows the level's own sky and
// road colours; nothing here touches a rule of the game.
#include "platform/Math.h"

class GameObject;

namespace WorldLook {
struct Palette {
    Color zenith;  // the sky straight up: the level's sky colour (the camera's background)
    Color horizon; // the sky at the horizon, lighter, and the fog's colour
    Color ground;  // the plane below the road
};

// The palette a level's sky and road colours give.
Palette PaletteFor(const Color& sky, const Color& road);

// Sets the fog and the sky from the palette, tints every camera's background, adds the ground plane
// (named "Ground") below the road, dresses every road slab of the scene (RoadDressing) and puts scenery
// beside the roads and the finish strip after them. Call after the camera rig and the roads are built.
GameObject* Build(const Color& sky, const Color& road);

// How far below the road's surface the ground lies.
inline constexpr float GroundDepth = 0.6f;
} // namespace WorldLook
