#pragma once
// Shortcuts that start the tweens the game uses. Each returns the new tween's handle, ready for chained
// setters (ease, loops, delay, callbacks). Every tween animates from the target's value at the moment it
// starts (after its delay), not at the moment it is created; durations are in seconds of scaled time.
//
//   Tweens::MoveY(runner, y + 2.0f, 4.3f).SetEase(Ease::Linear);
//   Tweens::Fade(material, 0.0f, 1.0f);
//   Tweens::To(this, [this] { return _speed; }, [this](float v) { _speed = v; }, 1.0f, 1.0f);
//
// The target's life bounds the tween: once the target is destroyed its tweens end silently, so getters,
// setters and callbacks must only touch what lives at least as long as the target.
#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace detail {
template <class T>
concept TweenColorTarget = std::derived_from<T, Object> && requires(T& t, const ::Color& c) {
    { t.color() } -> std::convertible_to<::Color>;
    t.SetColor(c);
};

template <class T>
concept TweenFillTarget = std::derived_from<T, Object> && requires(T& t, float v) {
    { t.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(v);
};

template <class T>
concept TweenValue =
    std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, ::Vector3> || std::same_as<T, ::Color>;

template <TweenValue T> void PackTweenValue(const T& value, float* out) {
    if constexpr (std::same_as<T, float>) {
        out[0] = value;
    } else if constexpr (std::same_as<T, int>) {
        out[0] = std::bit_cast<float>(static_cast<int32_t>(value));
    } else if constexpr (std::same_as<T, ::Vector3>) {
        out[0] = value.x;
        out[1] = value.y;
        out[2] = value.z;
    } else {
        out[0] = value.r;
        out[1] = value.g;
        out[2] = value.b;
        out[3] = value.a;
    }
}

template <TweenValue T> T UnpackTweenValue(const float* in) {
    if constexpr (std::same_as<T, float>)
        return in[0];
    else if constexpr (std::same_as<T, int>)
        return std::bit_cast<int32_t>(in[0]);
    else if constexpr (std::same_as<T, ::Vector3>)
        return {in[0], in[1], in[2]};
    else
        return {in[0], in[1], in[2], in[3]};
}

template <TweenValue T> constexpr TweenKind TweenKindOf() {
    if constexpr (std::same_as<T, float>)
        return TweenKind::Float;
    else if constexpr (std::same_as<T, int>)
        return TweenKind::Int;
    else if constexpr (std::same_as<T, ::Vector3>)
        return TweenKind::Vector3;
    else
        return TweenKind::Color;
}
} // namespace detail

class Tweens {
public:
    // Position in world space (Move*) or relative to the parent (MoveLocal*). The one-axis versions change
    // only that coordinate and leave the others to whatever else moves the transform.
    static Tween Move(Transform* target, const Vector3& end, float duration);
    static Tween MoveX(Transform* target, float end, float duration);
    static Tween MoveY(Transform* target, float end, float duration);
    static Tween MoveZ(Transform* target, float end, float duration);
    static Tween MoveLocal(Transform* target, const Vector3& end, float duration);
    static Tween MoveLocalX(Transform* target, float end, float duration);
    static Tween MoveLocalY(Transform* target, float end, float duration);
    static Tween MoveLocalZ(Transform* target, float end, float duration);

    // World or local rotation along the shortest arc, to a quaternion or to Euler angles in degrees
    // (Mathf's convention). Speed-based rotations read the speed in degrees per second.
    static Tween Rotate(Transform* target, const Quaternion& end, float duration);
    static Tween Rotate(Transform* target, const Vector3& endEulerDegrees, float duration);
    static Tween RotateLocal(Transform* target, const Quaternion& end, float duration);
    static Tween RotateLocal(Transform* target, const Vector3& endEulerDegrees, float duration);
    // Turns the world rotation about the vertical axis only, by the shorter way, until the forward
    // direction points at worldPoint seen from above. The turn is worked out when the tween starts.
    static Tween LookAtY(Transform* target, const Vector3& worldPoint, float duration);

    // Local scale, as a vector, uniform, or one axis.
    static Tween Scale(Transform* target, const Vector3& end, float duration);
    static Tween Scale(Transform* target, float end, float duration);
    static Tween ScaleX(Transform* target, float end, float duration);
    static Tween ScaleY(Transform* target, float end, float duration);
    static Tween ScaleZ(Transform* target, float end, float duration);

    // Jumps to end (world or local position): every axis moves from start to end with the ease over the
    // whole duration, and y adds numJumps hops (at least 1) of equal time, each a parabola reaching
    // jumpPower above that line halfway through its share: y += 4 · jumpPower · s · (1 − s), where s is the
    // share of the current hop (hops follow time, not the ease). Ends exactly at end.
    static Tween Jump(Transform* target, const Vector3& end, float jumpPower, int numJumps, float duration);
    static Tween JumpLocal(Transform* target, const Vector3& end, float jumpPower, int numJumps,
                           float duration);

    // Punches shake the local scale / position / rotation (punch in Euler degrees) around its start value
    // and come back exactly to it: value = start + punch · (1 − f) · w(f), f the share of the duration,
    // w(f) = sin(2π · vibrato · f) where positive, elasticity · sin(2π · vibrato · f) where negative.
    // vibrato is the number of oscillations over the duration (at least 1); elasticity in [0, 1] sets how
    // far it swings back past the start (0: only towards punch). The amplitude decays linearly to 0, so
    // the punch vector is never exceeded. The ease and SetSpeedBased are not used.
    static Tween PunchScale(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchPosition(Transform* target, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchRotation(Transform* target, const Vector3& punchDegrees, float duration,
                               int vibrato = 10, float elasticity = 1.0f);

    // Colour (all four channels) or alpha alone of anything with color() and SetColor(Color): materials,
    // UI images, sprites. Fade leaves red, green and blue to other writers.
    template <detail::TweenColorTarget T> static Tween Color(T* target, const ::Color& end, float duration) {
        detail::TweenSetup setup;
        setup.kind = detail::TweenKind::Color;
        detail::PackTweenValue(end, setup.end);
        setup.duration = duration;
        return Create(target, setup, ColorGetter(target), ColorSetter(target));
    }
    template <detail::TweenColorTarget T> static Tween Fade(T* target, float endAlpha, float duration) {
        detail::TweenSetup setup;
        setup.kind = detail::TweenKind::Alpha;
        setup.end[0] = endAlpha;
        setup.duration = duration;
        return Create(target, setup, ColorGetter(target), ColorSetter(target));
    }

    // Fill amount of anything with fillAmount() and SetFillAmount(float) (UI images).
    template <detail::TweenFillTarget T> static Tween FillAmount(T* target, float end, float duration) {
        // Raw pointers are safe here: the engine checks that target lives before every call.
        return To(
            target, [target] { return static_cast<float>(target->fillAmount()); },
            [target](float v) { target->SetFillAmount(v); }, end, duration);
    }

    // Any float, int, Vector3 or Color through a getter (read once, when the tween starts) and a setter
    // (called on every step). The value type is the getter's return type. Ints round to the nearest.
    // Speed-based value tweens read the speed as change of value per second.
    template <class Getter, class Setter, class T = std::remove_cvref_t<std::invoke_result_t<Getter&>>>
    requires detail::TweenValue<T> && std::invocable<Setter&, T>
    static Tween To(Object* target, Getter getter, Setter setter, std::type_identity_t<T> end,
                    float duration) {
        detail::TweenSetup setup;
        setup.kind = detail::TweenKindOf<T>();
        detail::PackTweenValue<T>(end, setup.end);
        setup.duration = duration;
        return Create(target, setup, detail::TweenGetter([g = std::move(getter)](float* out) mutable {
                          detail::PackTweenValue<T>(g(), out);
                      }),
                      detail::TweenSetter([s = std::move(setter)](const float* in) mutable {
                          s(detail::UnpackTweenValue<T>(in));
                      }));
    }

    // Stops every tween of target. complete = false leaves each value where it is and runs no callback;
    // complete = true writes each tween's end value, then runs their OnUpdate and OnComplete.
    static void Kill(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target);
    // Tweens alive, including those still waiting out a delay.
    static size_t ActiveCount();

private:
    static Tween Create(Object* target, const detail::TweenSetup& setup, detail::TweenGetter getter = {},
                        detail::TweenSetter setter = {});

    // Raw pointers are safe here: the engine checks that target lives before every call.
    template <class T> static detail::TweenGetter ColorGetter(T* target) {
        return [target](float* out) { detail::PackTweenValue<::Color>(::Color(target->color()), out); };
    }
    template <class T> static detail::TweenSetter ColorSetter(T* target) {
        return [target](const float* in) { target->SetColor(detail::UnpackTweenValue<::Color>(in)); };
    }
};
