#pragma once
// The frame loop. One call of Step runs one frame, in this order:
//  1. input systems poll          (FrameSystem::OnInput)
//  2. time advances               (Time::BeginFrame)
//  3. Start for behaviours enabled since the last frame
//  4. physics step and triggers   (FrameSystem::OnPhysics)
//  5. Update
//  6. routines resume
//  7. tweens, normal phase        (FrameSystem::OnTweens(false))
//  8. LateUpdate, then tweens, late phase
//  9. render                      (FrameSystem::OnRender)
// 10. end of frame: delayed destroys count down, destroyed objects go, a requested scene load happens
#include <cstdint>
#include <vector>

class Behaviour;

// A runtime service that takes part in the frame (input, physics, tweens, renderer ...).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnInput() {}
    virtual void OnPhysics(float /*deltaTime*/) {}
    virtual void OnTweens(bool /*late*/) {}
    virtual void OnRender() {}
    virtual void OnEndFrame() {}
    // Forget all per-world state (Engine::Reset).
    virtual void OnReset() {}
};

class Engine {
public:
    static void Step(float frameSeconds);
    // Unloads every scene (templates stay), clears routines, destroys, time and every system's state.
    static void Reset();

    // Systems run in the order of their priority (lower first), then of registration.
    static void AddSystem(FrameSystem* system, int priority = 0);
    static void RemoveSystem(FrameSystem* system);

    // Destroys queued objects now (also part of every frame's end).
    static void FlushDestroyed();

    // Engine bookkeeping used by the object model.
    static void RegisterUpdate(Behaviour* behaviour);
    static void UnregisterUpdate(Behaviour* behaviour);
    static void QueueStart(Behaviour* behaviour);
    static void QueueDestroy(class Object* object, float delay);
    static bool InFrame();
};
