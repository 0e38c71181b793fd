#pragma once
// One piece of a road built in sections along +z: a straight slab, or a hill whose surface rises and falls
// back to road height over its length. On the piece's "Road" object, whose origin is the piece's start at
// road height; the dressing (kerbs, paint, side walls) and the level's pickups read the surface from it.
#include "platform/Component.h"

class RoadSection : public Component {
public:
    float length = 0.0f;
    // The crest's height above the road; 0 for a straight piece.
    float height = 0.0f;
    // Whether another piece carries on at the start or the end (lane marks then run on across the seam).
    bool joinedAtStart = false, joinedAtEnd = false;

    // The driving surface's height at distance along from the start (clamped to the piece).
    float SurfaceAt(float along) const { return Surface(length, height, along); }

    // A hill's surface is this many straight facets, about a unit each: short enough that the runner's
    // ground ray and the drawn road agree with the smooth curve to a hundredth of a unit.
    static int Facets(float length);
    // The smooth profile: a raised cosine, level at both feet and at the crest.
    static float Curve(float length, float height, float along);
    // The surface as built: the curve sampled at the facets' ends and joined by straight lines.
    static float Surface(float length, float height, float along);
};
