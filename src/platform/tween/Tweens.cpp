/*
 * Turns each shortcut into a TweenSetup and passes it to the one TweenSystem, which makes the
 * tween and gives back its handle. The helpers at the top fill the setup by shape (vector, single
 * axis, quaternion, jump, punch), and the kind tells the engine which property to drive. No
 * transform is read or written here: the engine takes the start value when the tween starts, so a
 * shortcut only records where to go. There is no state in this layer, so its calls need no order
 * among themselves.
 */
#include "platform/tween/Tweens.h"

#include "platform/Mathf.h"

#include <algorithm>

namespace {
using detail::TweenKind;
using detail::TweenSetup;

// What end means depends on kind: a goal for moves and scales, an offset from the start value for
// punches, a world point for LookAtY. The fourth float stays 0.
TweenSetup Vector(TweenKind kind, const Vector3& end, float duration) {
    TweenSetup setup;
    setup.kind = kind;
    setup.end[0] = end.x;
    setup.end[1] = end.y;
    setup.end[2] = end.z;
    setup.duration = duration;
    return setup;
}

// The value sits in end[0] whichever axis is meant: MoveZ to 5 gives end = {5, 0, 0, 0} with axis
// = 2.
TweenSetup Axis(TweenKind kind, uint8_t axis, float end, float duration) {
    TweenSetup setup;
    setup.kind = kind;
    setup.axis = axis;
    setup.end[0] = end;
    setup.duration = duration;
    return setup;
}

TweenSetup Turn(TweenKind kind, const Quaternion& end, float duration) {
    TweenSetup setup;
    setup.kind = kind;
    // Callers may pass a quaternion of any length, while a rotation needs unit length: (0, 0, 0,
    // 2) is stored as (0, 0, 0, 1). The order in end is x, y, z, w, with w last.
    Quaternion q = glm::normalize(end);
    setup.end[0] = q.x;
    setup.end[1] = q.y;
    setup.end[2] = q.z;
    setup.end[3] = q.w;
    setup.duration = duration;
    return setup;
}

TweenSetup JumpSetup(TweenKind kind, const Vector3& end, float power, int jumps, float duration) {
    TweenSetup setup = Vector(kind, end, duration);
    setup.params[0] = power;
    // A count of 0 or -3 becomes one hop, so the duration can be divided by it. Jumps keep their
    // count in params[1], whereas punches keep theirs in params[0].
    setup.params[1] = static_cast<float>(std::max(1, jumps));
    return setup;
}

TweenSetup PunchSetup(TweenKind kind, const Vector3& punch, float duration, int vibrato, float elasticity) {
    TweenSetup setup = Vector(kind, punch, duration);
    setup.params[0] = static_cast<float>(std::max(1, vibrato));
    // Held to 0..1 so that the swing back never exceeds the punch itself: 1.5 counts as 1, -0.2 as
    // 0.
    setup.params[1] = std::clamp(elasticity, 0.0f, 1.0f);
    return setup;
}
} // namespace

// All creating shortcuts end up here, including the templates in the header. Transform shortcuts
// leave both delegates empty, and a null target is passed on for the engine to report.
Tween Tweens::Create(Object* target, const TweenSetup& setup, detail::TweenGetter getter,
                     detail::TweenSetter setter) {
    return TweenSystem::Instance().Create(target, setup, std::move(getter), std::move(setter));
}

Tween Tweens::Move(Transform* target, const Vector3& end, float duration) {
    return Create(target, Vector(TweenKind::Position, end, duration));
}
Tween Tweens::MoveX(Transform* target, float end, float duration) {
    return Create(target, Axis(TweenKind::PositionAxis, 0, end, duration));
}
Tween Tweens::MoveY(Transform* target, float end, float duration) {
    return Create(target, Axis(TweenKind::PositionAxis, 1, end, duration));
}
Tween Tweens::MoveZ(Transform* target, float end, float duration) {
    return Create(target, Axis(TweenKind::PositionAxis, 2, end, duration));
}
Tween Tweens::MoveLocal(Transform* target, const Vector3& end, float duration) {
    return Create(target, Vector(TweenKind::LocalPosition, end, duration));
}
Tween Tweens::MoveLocalX(Transform* target, float end, float duration) {
    return Create(target, Axis(TweenKind::LocalPositionAxis, 0, end, duration));
}
Tween Tweens::MoveLocalY(Transform* target, float end, float duration) {
    return Create(target, Axis(TweenKind::LocalPositionAxis, 1, end, duration));
}
Tween Tweens::MoveLocalZ(Transform* target, float end, float duration) {
    return Create(target, Axis(TweenKind::LocalPositionAxis, 2, end, duration));
}

Tween Tweens::Rotate(Transform* target, const Quaternion& end, float duration) {
    return Create(target, Turn(TweenKind::Rotation, end, duration));
}
Tween Tweens::Rotate(Transform* target, const Vector3& endEulerDegrees, float duration) {
    // The angles become an orientation at once, so whole turns are lost: 360 degrees about one
    // axis ends where 0 does, and 270 from no rotation is reached as 90 the other way.
    return Create(target, Turn(TweenKind::Rotation, Mathf::Euler(endEulerDegrees), duration));
}
Tween Tweens::RotateLocal(Transform* target, const Quaternion& end, float duration) {
    return Create(target, Turn(TweenKind::LocalRotation, end, duration));
}
Tween Tweens::RotateLocal(Transform* target, const Vector3& endEulerDegrees, float duration) {
    return Create(target, Turn(TweenKind::LocalRotation, Mathf::Euler(endEulerDegrees), duration));
}
// The point is copied now but the angle is found at the start of the tween, so the target may
// still move during a delay, while later changes to the caller's point have no effect.
Tween Tweens::LookAtY(Transform* target, const Vector3& worldPoint, float duration) {
    return Create(target, Vector(TweenKind::LookAtY, worldPoint, duration));
}

Tween Tweens::Scale(Transform* target, const Vector3& end, float duration) {
    return Create(target, Vector(TweenKind::Scale, end, duration));
}
Tween Tweens::Scale(Transform* target, float end, float duration) {
    return Create(target, Vector(TweenKind::Scale, Vector3(end), duration));
}
Tween Tweens::ScaleX(Transform* target, float end, float duration) {
    return Create(target, Axis(TweenKind::ScaleAxis, 0, end, duration));
}
Tween Tweens::ScaleY(Transform* target, float end, float duration) {
    return Create(target, Axis(TweenKind::ScaleAxis, 1, end, duration));
}
Tween Tweens::ScaleZ(Transform* target, float end, float duration) {
    return Create(target, Axis(TweenKind::ScaleAxis, 2, end, duration));
}

Tween Tweens::Jump(Transform* target, const Vector3& end, float jumpPower, int numJumps, float duration) {
    return Create(target, JumpSetup(TweenKind::Jump, end, jumpPower, numJumps, duration));
}
Tween Tweens::JumpLocal(Transform* target, const Vector3& end, float jumpPower, int numJumps,
                        float duration) {
    return Create(target, JumpSetup(TweenKind::JumpLocal, end, jumpPower, numJumps, duration));
}

Tween Tweens::PunchScale(Transform* target, const Vector3& punch, float duration, int vibrato,
                         float elasticity) {
    return Create(target, PunchSetup(TweenKind::PunchScale, punch, duration, vibrato, elasticity));
}
Tween Tweens::PunchPosition(Transform* target, const Vector3& punch, float duration, int vibrato,
                            float elasticity) {
    return Create(target, PunchSetup(TweenKind::PunchPosition, punch, duration, vibrato, elasticity));
}
Tween Tweens::PunchRotation(Transform* target, const Vector3& punchDegrees, float duration, int vibrato,
                            float elasticity) {
    // The punch stays in degrees and is not made a quaternion, because the engine scales it by the
    // oscillation before adding it to the start rotation.
    return Create(target, PunchSetup(TweenKind::PunchRotation, punchDegrees, duration, vibrato, elasticity));
}

// Null is ignored. Otherwise the id is read through the pointer, so the object must still exist
// when this is called.
void Tweens::Kill(const Object* target, bool complete) {
    if (target) TweenSystem::Instance().Kill(target->id(), complete);
}

bool Tweens::IsTweening(const Object* target) {
    return target && TweenSystem::Instance().IsTweening(target->id());
}

size_t Tweens::ActiveCount() {
    return TweenSystem::Instance().ActiveCount();
}
