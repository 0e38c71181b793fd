#pragma once
// The tween engine: owns every tween and advances them in the frame's two tween phases (normal, after the
// routines; late, after LateUpdate) by Time::DeltaTime(), so a time scale of 0 freezes them all (nothing
// steps then: delays, starts and zero-length tweens wait too). It joins the engine on first use
// (Instance()), and Engine::Reset kills every tween.
//
// Game code uses the Tweens shortcuts and Tween handles; this class is their back end.
//
// Lifetime of a tween: it is created at once and takes its first step in the next tween phase of its kind
// (the same frame when created before that phase), advancing by that frame's delta time. When its delay
// is over it reads its start value from the target (not at creation), then moves towards the end value;
// a zero-duration tween writes its end value in that first step and completes. Every step first makes
// sure the target still lives, by its ObjectId; a destroyed target ends its tweens silently. (The lookup
// is skipped while Object::DestroyedCount() shows that nothing has been destroyed since the target was
// last seen alive.) Tweens made inside a tween callback take their first step in the next pass. Within a
// pass tweens run in creation order, so of two tweens writing the same value the later one wins.
//
// Storage: tweens sit in fixed blocks of a pool with a free list (handles are slot + generation); once the
// pool has grown to the largest number of tweens alive at once, creating a tween allocates nothing unless
// a callback is too big for its inline buffer (see TweenDelegate).
#include "platform/Engine.h"
#include "platform/tween/Tween.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace detail {
enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    Rotation,
    LocalRotation,
    LookAtY, // a world rotation whose end is worked out from a point when the tween starts
    Scale,
    ScaleAxis,
    Jump,
    JumpLocal,
    PunchPosition,
    PunchRotation,
    PunchScale,
    Float,
    Int,
    Vector3,
    Color,
    Alpha, // the alpha of a colour read and written through the getter and setter
};

// Value tweens read and write up to four floats (an int travels bit-cast in the first one).
using TweenGetter = TweenDelegate<void(float*)>;
using TweenSetter = TweenDelegate<void(const float*)>;

struct TweenSetup {
    TweenKind kind = TweenKind::Float;
    float end[4] = {0, 0, 0, 0}; // end value; rotations as quaternion x, y, z, w; LookAtY: the point
    float duration = 0.0f;
    uint8_t axis = 0;               // per-axis kinds: 0 x, 1 y, 2 z
    float params[2] = {0.0f, 0.0f}; // jumps: power, count; punches: vibrato, elasticity
};

struct TweenStore;
} // namespace detail

class TweenSystem final : public FrameSystem {
public:
    // The one tween engine, registered with the Engine the first time it is asked for.
    static TweenSystem& Instance();

    // A new tween of target, default ease OutQuad, one loop, normal phase. A null target creates nothing
    // and returns the empty handle (with a warning).
    Tween Create(Object* target, const detail::TweenSetup& setup, detail::TweenGetter getter = {},
                 detail::TweenSetter setter = {});

    // Stops every tween of target; see Tween::Kill for complete.
    void Kill(ObjectId target, bool complete);
    bool IsTweening(ObjectId target) const;
    // The live tween of target created last (the empty handle when it has none).
    Tween Newest(ObjectId target) const;
    // Tweens alive (running or waiting out their delay).
    size_t ActiveCount() const;

    // Handle operations (Tween forwards here); all ignore stale handles.
    bool IsActive(Tween tween) const;
    bool IsStarted(Tween tween) const;
    ObjectId TargetOf(Tween tween) const;
    void ChangeEndValue(Tween tween, float end);
    void SetEase(Tween tween, Ease ease);
    void SetLoops(Tween tween, int loops, Tween::LoopType type);
    void SetDelay(Tween tween, float seconds);
    void SetSpeedBased(Tween tween, bool speedBased);
    void SetUpdate(Tween tween, bool late);
    void SetOnStart(Tween tween, TweenCallback action);
    void SetOnUpdate(Tween tween, TweenCallback action);
    void SetOnComplete(Tween tween, TweenCallback action);
    void Kill(Tween tween, bool complete);

    void OnTweens(bool late) override;
    void OnReset() override;

    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

private:
    TweenSystem();
    ~TweenSystem() override;

    std::unique_ptr<detail::TweenStore> _store;
};
