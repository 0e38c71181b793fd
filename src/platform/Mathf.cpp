/*
 * Scalar, vector and quaternion helpers, with angles in degrees at the interface and radians only
 * inside the trigonometry. The functions keep no state, so calls may come in any order. Scalar
 * clamping is the base: the blends limit their factor through it, and the wrapping and angle code
 * uses it to absorb rounding. Rotations are composed from axis turns, and the turning functions
 * share one spherical blend that accepts factors outside 0 to 1.
 */
#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Mathf {

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    // An empty range would divide by zero. A reversed range works: a = 10, b = 0, value = 2.5
    // gives -7.5 / -10 = 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself prevents overshoot. A negative maxDelta never passes this test, so
    // it moves away from target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
float Abs(float value) { return std::fabs(value); }
float Min(float a, float b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }
// In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

// floor makes negative t wrap upwards: -30 with length 360 gives 330. A tiny negative t can round
// to length itself, so the upper end is reachable.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
    // One period is up and back: t = 4 with length 3 stays 4 in the period of 6, then gives 3 - |4
    // - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Takes the shorter way round: 350 to 10 wraps -340 to 20, while 10 to 350 wraps to 340 and
    // becomes -20. Exactly half a turn stays +180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
    // The tolerance scales with the larger magnitude; the Epsilon term takes over near zero, where
    // a relative tolerance would shrink to nothing.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters for a negative step, which fails the first test and would then divide
    // by zero.
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(b - a); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    if (len == 0.0f) return QuaternionIdentity();
    return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts first: the turn about z, then x, then y. EulerAngles relies on
    // this order.
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

static float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0 to
    // keep the result below 360.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

Vector3 EulerAngles(const Quaternion& q) {
    // M = Ry Rx Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // This element is -sin(x). Rounding could push it just past 1, where asin returns NaN.
    float sx = Clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line, so only their
        // combination is known; y takes all of it and z is 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return QuaternionIdentity();
    Vector3 z = forward / len;
    // up need not be perpendicular to forward: it only fixes the right axis, and the true up is
    // rebuilt from z and x below.
    Vector3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // up is parallel to forward: pick any perpendicular right axis.
        x = glm::cross(std::fabs(z.y) < 0.9f ? Vec3::up : Vec3::right, z);
    }
    x = glm::normalize(x);
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return QuaternionIdentity();
    Vector3 f = from / lf, t = to / lt;
    float d = glm::dot(f, t);
    if (d >= 1.0f - 1e-6f) return QuaternionIdentity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions have no unique axis and their cross product vanishes, so any
        // perpendicular will do; the second choice covers f along x.
        Vector3 axis = glm::cross(Vec3::right, f);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3::up, f);
        return glm::angleAxis(PI, glm::normalize(axis));
    }
    Vector3 axis = glm::cross(f, t);
    // Normalizing (1 + cos, sin * axis) yields the half-angle form without trigonometry: at 90
    // degrees, (1, axis) becomes w = 0.707, the cosine of 45.
    Quaternion q(1.0f + d, axis.x, axis.y, axis.z);
    return glm::normalize(q);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped and the angle
    // stays within 0 to 180.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = glm::normalize(a);
    b = glm::normalize(b);
    float d = glm::dot(a, b);
    if (d < 0.0f) {
        // Negating one end keeps the rotation but selects the shorter arc.
        b = -b;
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero, so a normalized linear blend replaces
    // the division.
    if (d > 0.9995f) return glm::normalize(a + (b - a) * t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return glm::normalize(a * wa + b * wb);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + bb * t);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Angle snaps tiny differences to exactly 0, which also protects the division below.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a step of 30, t is 1/3; the cap at 1 stops at to.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

} // namespace Mathf
