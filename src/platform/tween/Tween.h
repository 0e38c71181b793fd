#pragma once
// A handle to one running tween. Handles are small values (copy them freely, keep them in components);
// each carries the generation of the tween it was made for, so once that tween has completed or been
// killed every call through the handle does nothing and IsActive() reads false.
//
// The setters return the handle so they chain:
//   Tweens::MoveLocalX(t, -x, 2.0f).SetSpeedBased().SetEase(Ease::Linear).SetLoops(-1,
//   Tween::LoopType::Yoyo);
#include "platform/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenDelegate.h"

#include <cstdint>

using TweenCallback = TweenDelegate<void()>;

class Tween {
public:
    // How a tween with several loops runs its cycles.
    enum class LoopType : uint8_t {
        Restart,     // every cycle runs from the start value to the end value
        Yoyo,        // odd cycles play the previous one backwards in time, so 2 loops go there and back
        Incremental, // every cycle starts where the last one ended and adds the same change again
    };

    Tween() = default;

    // True from creation until the tween completes or is killed (also while its delay runs).
    bool IsActive() const;
    // True once the tween's delay is over and it has read its start value (false for a dead handle).
    bool IsStarted() const;
    // The object the tween animates; its destruction ends the tween silently.
    ObjectId target() const;

    Tween SetEase(Ease ease) const;
    // Number of cycles; -1 (any negative) loops for ever; 0 counts as 1. Takes effect at once.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Seconds of scaled time before the tween starts and reads its start value. Only before it starts.
    Tween SetDelay(float seconds) const;
    // Reads the duration given at creation as a speed: units per second (degrees per second for rotations,
    // change of value per second for value tweens). The real duration is distance / speed, worked out when
    // the tween starts. Punches ignore it. Only before the tween starts.
    Tween SetSpeedBased(bool speedBased = true) const;
    // A float tween (Tweens::To with floats) that has not started yet heads for end instead; has no effect
    // on any other tween. It still does what a tween of the same ease and duration created just before
    // it with the old end value would have done: when it starts, it first takes that tween's first step
    // (reads the value, writes the step towards the old end), then reads its own start value. So
    //   a = To(..., 1.0f, d); b = To(..., 2.0f, d);   and   a = To(..., 1.0f, d); a.ChangeEndValue(2.0f);
    // write the same values when nothing else tweens the value in between. Not for speed-based tweens
    // (ignored there, and a retargeted tween can no longer be made speed-based).
    Tween ChangeEndValue(float end) const;
    // late: update after LateUpdate instead of after the routines (see Engine.h for the frame order).
    Tween SetUpdate(bool late) const;
    // Runs once when the tween starts, after its delay (not when it is completed or killed before that).
    Tween OnStart(TweenCallback action) const;
    // Runs after every update that wrote a value, including the last one.
    Tween OnUpdate(TweenCallback action) const;
    // Runs once when the tween ends normally or is killed with complete = true; the tween is already
    // inactive then, so it may start new tweens on the same target.
    Tween OnComplete(TweenCallback action) const;

    // Stops the tween. complete = false leaves the value where it is and skips OnComplete; complete = true
    // jumps to the end value (the end of the last loop; of the current loop for endless ones) and runs
    // OnUpdate and OnComplete.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenSystem;
    Tween(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}

    uint32_t _slot = 0;
    uint32_t _generation = 0; // 0: the empty handle
};
