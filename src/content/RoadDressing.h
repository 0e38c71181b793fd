#pragma once
// Paint and kerbs on a straight road: a red-and-white kerb along each edge (outside the driving surface,
// so a full stack at the swerve limit never stands in it), a white edge line just inside each kerb and
// two dashed lines that split the road into three lanes. All vertex-coloured meshes, one per stretch
// of StretchLength ("RoadDressingStretch", culled by distance from the camera), under a child of the road
// named "RoadDressing", in the road's own coordinates; no collider: nothing here touches the game.
#include "platform/Math.h"

class GameObject;

namespace RoadDressing {
inline constexpr float KerbWidth = 0.4f;
inline constexpr float KerbSegment = 2.5f; // length of one red or white block
inline constexpr float DashLength = 2.5f;
inline constexpr float DashGap = 3.5f;
// Paint lies this far above the road: under the contact shadows (0.02), under the speed road's glow.
inline constexpr float PaintLift = 0.006f;
inline constexpr float StretchLength = 40.0f;

// Dresses a road of the given width whose surface runs from its origin along +z for length units.
GameObject* Dress(GameObject* road, float width, float length);
} // namespace RoadDressing
