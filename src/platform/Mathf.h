#pragma once
// Engine-style scalar and rotation helpers on top of GLM.
//
// Conventions:
// - Angles are in degrees unless a name says otherwise.
// - Euler angles (x, y, z) mean: rotate about z by z, then about x by x, then about y by y, all about the
//   world axes; as a quaternion q = Ry * Rx * Rz. Angles read back from a rotation lie in [0, 360); at
//   x = ±90 (gimbal lock) z reads back as 0 and y carries the whole turn.
// - forward is +z, up is +y, right is +x; a positive turn about y takes forward towards right.
#include "platform/Math.h"

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = __builtin_huge_valf();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
// Unclamped t is clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Moves current towards target by at most maxDelta; never overshoots.
float MoveTowards(float current, float target, float maxDelta);
// 1 for value >= 0 (zero counts as positive), else -1.
float Sign(float value);
float Abs(float value);
float Min(float a, float b);
float Max(float a, float b);
int RoundToInt(float value); // halves round to even, like the common engines
int FloorToInt(float value);
int CeilToInt(float value);
float Repeat(float t, float length); // t wrapped into [0, length)
float PingPong(float t, float length);
float DeltaAngle(float current, float target); // shortest signed difference in (-180, 180]
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
float Distance(const Vector3& a, const Vector3& b);

// Rotation helpers. Angles in degrees.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
Vector3 EulerAngles(const Quaternion& q); // each component in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+z) points along forward with its up as close to up as possible. A zero forward
// gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
// Shortest rotation that takes from onto to.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Rotates from towards to by at most maxDegreesDelta; never overshoots.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
float Angle(const Quaternion& a, const Quaternion& b); // degrees between two rotations
float Angle(const Vector3& from, const Vector3& to);   // degrees between two directions
// Spherical and normalised-linear interpolation along the shortest arc; t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Inverse(const Quaternion& q);
} // namespace Mathf
