/*
 * Forwards every call on a handle to the one TweenSystem, which finds the tween by slot and
 * generation. No tween state lives here, so the setters can be const and return a plain copy for
 * chaining.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenSystem.h"

// Testing the generation first keeps an empty handle from creating the system, which Instance()
// does on first use.
bool Tween::IsActive() const {
    return _generation != 0 && TweenSystem::Instance().IsActive(*this);
}

bool Tween::IsStarted() const {
    return _generation != 0 && TweenSystem::Instance().IsStarted(*this);
}

ObjectId Tween::target() const {
    return TweenSystem::Instance().TargetOf(*this);
}

Tween Tween::SetEase(Ease ease) const {
    TweenSystem::Instance().SetEase(*this, ease);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    TweenSystem::Instance().SetLoops(*this, loops, type);
    return *this;
}

// Stored as negative elapsed time, so a second call replaces the first: 2 then 3 waits 3 seconds.
Tween Tween::SetDelay(float seconds) const {
    TweenSystem::Instance().SetDelay(*this, seconds);
    return *this;
}

Tween Tween::SetSpeedBased(bool speedBased) const {
    TweenSystem::Instance().SetSpeedBased(*this, speedBased);
    return *this;
}

Tween Tween::ChangeEndValue(float end) const {
    TweenSystem::Instance().ChangeEndValue(*this, end);
    return *this;
}

Tween Tween::SetUpdate(bool late) const {
    TweenSystem::Instance().SetUpdate(*this, late);
    return *this;
}

Tween Tween::OnStart(TweenCallback action) const {
    TweenSystem::Instance().SetOnStart(*this, std::move(action));
    return *this;
}

Tween Tween::OnUpdate(TweenCallback action) const {
    TweenSystem::Instance().SetOnUpdate(*this, std::move(action));
    return *this;
}

Tween Tween::OnComplete(TweenCallback action) const {
    TweenSystem::Instance().SetOnComplete(*this, std::move(action));
    return *this;
}

// If the target is already destroyed, complete = true writes no value and runs no callback.
void Tween::Kill(bool complete) const {
    TweenSystem::Instance().Kill(*this, complete);
}
