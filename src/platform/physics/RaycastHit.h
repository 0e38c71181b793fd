#pragma once
// What a ray hit. The collider pointer is valid for the duration of the caller's frame code, like any
// raw pointer; keep a Ref to hold on to it longer.
#include "platform/Math.h"

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f}; // unit length, facing the ray's origin
    float distance = 0.0f;
    Collider* collider = nullptr;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};
