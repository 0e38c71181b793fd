#pragma once
// The colour the runner's pen trail starts with: the runner's current colour (the top shell's).
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/graphics/TrailRenderer.h"

inline Color PenTrailColour(const GameObject& runner) {
    return runner.transform()
        ->Find("Holder/Body/PenTrail")
        ->gameObject()
        ->GetComponent<TrailRenderer>()
        ->startColor();
}
