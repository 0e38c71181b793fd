#pragma once
// Routines: C++20 coroutines owned by a Behaviour and resumed by the engine once per frame, after Update.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f}; // scaled time: stands still while the time scale is 0
//       ...
//       co_await NextFrame{};
//   }
//   behaviour->StartRoutine(Blink());
//
// A routine runs at once up to its first wait. Waits: WaitForSeconds (even 0 resumes next frame),
// NextFrame, WaitUntil, and another Routine (resumes when that one ends). A routine is cancelled with its
// owner (deactivate or destroy); its frame is destroyed then, running no more of its code.
// Parameters of a coroutine are copied into it; never capture locals by reference in a routine lambda.
#include "platform/Compat.h" // <coroutine>, also where the standard library lacks it
#include "platform/Object.h"

#include <cstdint>
#include <functional>

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
// Resumes in the first frame (after this one) in which the condition holds. The condition may end its
// own routine (stop it, deactivate its owner); the routine's frame stays alive until the condition returns.
struct WaitUntil {
    // A constructor, not an aggregate: g++ 12 destroys a capturing lambda written inside an aggregate
    // co_await operand a second time when the routine is destroyed at that wait.
    WaitUntil(std::function<bool()> condition) : predicate(std::move(condition)) {}
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait : uint8_t { None, Frame, Seconds, RealSeconds, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        float remaining = 0.0f;
        uint64_t readyFrame = 0; // first frame in which the current wait may end
        std::function<bool()> until;
        uint64_t child = 0;
        uint64_t self = 0;
        ObjectId owner;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        struct ChildAwaiter {
            bool done;
            bool await_ready() const noexcept { return done; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
    };

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine();

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }
    Handle _handle;
};

// The engine's list of running routines.
class RoutineScheduler {
public:
    // Starts a routine for the object with the given id; returns its handle (0 if it ended at once).
    static uint64_t Start(Routine routine, ObjectId owner);
    static void Stop(uint64_t handle);
    static void StopAll(ObjectId owner);
    static bool IsRunning(uint64_t handle);
    // Resumes every routine whose wait is over. Called once per frame by the engine.
    static void Step();
    static size_t Count();
    static void Reset();
};
