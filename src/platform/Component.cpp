/*
 * Links components to their owning object and gives behaviours their enabling, routines and
 * repeating calls. Routines are started under the behaviour's id, which lets StopAllRoutines and
 * the destructor stop them together. InvokeRepeating builds on the same routines but keeps their
 * handles, so CancelInvoke can stop just those.
 */
#include "platform/Component.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Lifecycle.h"
#include "platform/Routine.h"

// The owner, lifecycle flags and registry place are not copied but take their defaults, so a copy
// starts unattached and not yet awoken.
Component::Component(const Component& other) : Object(other), _cloner(other._cloner) {}
Component::~Component() {
    detail::ComponentRegistry::Remove(*this);
}

Transform* Component::transform() const {
    return _gameObject->transform();
}
const std::string& Component::name() const {
    return _gameObject->name();
}
bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

Behaviour::Behaviour(const Behaviour& other)
    : Component(other), _enabled(other._enabled), _hooks(other._hooks) {}

Behaviour::~Behaviour() {
    Engine::UnregisterUpdate(this);
    RoutineScheduler::StopAll(id());
}

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // The flag is already stored, so a change made on an inactive object is kept although no
    // lifecycle call goes out.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    if (value)
        detail::Lifecycle::Activate(*this);
    else
        detail::Lifecycle::Deactivate(*this);
}

void Behaviour::Update() {
    // Reaching this base version marks Update as not needed: _hooks goes from 3 to 2 here, and to
    // 0 once LateUpdate has done the same.
    _hooks &= ~HasUpdate;
}
void Behaviour::LateUpdate() {
    _hooks &= ~HasLateUpdate;
}
void Behaviour::OnTriggerEnter(Collider&) {}
void Behaviour::OnTriggerExit(Collider&) {}

uint64_t Behaviour::StartRoutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        // An inactive owner cannot run routines; the routine's frame is dropped unrun.
        Debug::LogError("StartRoutine: '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                        "' is not active, so its routine does not start");
        return 0;
    }
    return RoutineScheduler::Start(std::move(routine), id());
}

void Behaviour::StopRoutine(uint64_t handle) {
    RoutineScheduler::Stop(handle);
}
void Behaviour::StopAllRoutines() {
    RoutineScheduler::StopAll(id());
}

namespace {
// action is taken by value because the coroutine frame outlives the InvokeRepeating call. With
// firstDelay 2 and period 5 it runs at about 2, 7 and 12 seconds.
Routine Repeat(std::function<void()> action, float firstDelay, float period) {
    co_await WaitForSeconds{firstDelay};
    for (;;) {
        action();
        co_await WaitForSeconds{period};
    }
}
} // namespace

void Behaviour::InvokeRepeating(std::function<void()> action, float firstDelay, float period) {
    uint64_t handle = StartRoutine(Repeat(std::move(action), firstDelay, period));
    // A handle of 0 means the object was inactive and nothing started, so there is nothing to
    // cancel.
    if (handle) _invokes.push_back(handle);
}

void Behaviour::CancelInvoke() {
    for (uint64_t h : _invokes)
        RoutineScheduler::Stop(h);
    _invokes.clear();
}
