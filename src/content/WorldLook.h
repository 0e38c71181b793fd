#pragma once
// The world around a level's road: the sky's gradient, distance fog that fades the road into the horizon,
// and ground below the road so it no longer floats in a void. Each level takes one palette of a few
// (sky, horizon, ground), in turn by its number; nothing here touches a rule of the game.
#include "platform/Math.h"

class GameObject;

namespace WorldLook {
struct Palette {
    Color zenith;  // the sky straight up (the camera's background colour)
    Color horizon; // the sky at the horizon, and the fog's colour
    Color ground;  // the plane below the road
};

// The palette of a level (1-based); levels past the last palette start the list again.
const Palette& PaletteOf(int levelNumber);

// Sets the fog and the sky from the level's palette, tints the main camera's background and adds the
// ground plane (named "Ground") below the road. Call after the camera rig is built.
GameObject* Build(int levelNumber);

// How far below the road's surface the ground lies.
inline constexpr float GroundDepth = 0.6f;
} // namespace WorldLook
