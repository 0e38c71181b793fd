#pragma once
// A half-line: origin plus a unit direction.
#include "platform/Math.h"

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
