/*
 * Runs the game frame by frame and keeps the lists and queues the frame works from. Step calls the
 * registered systems, starts, updates, routines and late updates in a fixed order, then handles
 * destruction, scene loads and list clean-up at the end. Behaviours reach the update lists and the
 * start queue when the object model enables them, and each remembers its position in both lists.
 * Start and destroy requests are held as ids, so an object that dies before its turn is simply not
 * found. All of this lives in one shared State.
 */
#include "platform/Engine.h"

#include "platform/GameObject.h"
#include "platform/Lifecycle.h"
#include "platform/ProcessReset.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

#include <algorithm>

namespace {
struct SystemEntry {
    FrameSystem* system;
    int priority;
    int order;
};

struct Delayed {
    ObjectId id;
    float remaining;
    uint64_t requestFrame; // the frame that asked does not count towards the delay
};

// A null entry in updates or lateUpdates is a behaviour that left; listsHaveGaps says that at
// least one may be there. Entries are nulled and not erased, so positions stay valid while a pass
// is running.
struct State {
    std::vector<SystemEntry> systems;
    int nextOrder = 0;
    std::vector<Behaviour*> updates;
    std::vector<Behaviour*> lateUpdates;
    bool listsHaveGaps = false;
    std::vector<ObjectId> startQueue;
    std::vector<ObjectId> destroyQueue;
    std::vector<Delayed> delayed;
    bool inFrame = false;
};

State& state() {
    static State& s = *new State; // never destroyed: objects may die during exit
    return s;
}

// Closes the gaps and keeps the order, writing each new position back into its behaviour: A, null,
// B becomes A at 0 and B at 1. It moves entries, so it must not run during an update pass.
void CompactList(std::vector<Behaviour*>& list, bool late) {
    size_t w = 0;
    for (Behaviour* b : list) {
        if (!b) continue;
        int& slot = late ? detail::Lifecycle::LateUpdateSlot(*b) : detail::Lifecycle::UpdateSlot(*b);
        slot = static_cast<int>(w);
        list[w++] = b;
    }
    list.resize(w);
}

void RunStarts() {
    State& s = state();
    // Start may enable more behaviours; they start in this same pass.
    for (size_t i = 0; i < s.startQueue.size(); ++i) {
        // The cast holds because QueueStart, which takes a Behaviour, is what fills this queue.
        // One that was disabled again is passed over by Lifecycle::Start and queued anew when it
        // is next enabled.
        auto* b = static_cast<Behaviour*>(Object::Find(s.startQueue[i]));
        if (b) detail::Lifecycle::Start(*b);
    }
    s.startQueue.clear();
}

void RunUpdates(std::vector<Behaviour*>& list, bool late) {
    State& s = state();
    size_t count = list.size(); // behaviours enabled during this pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        // A behaviour enabled during Update is already in the late list when that pass takes its
        // count, but it has not started yet, so it is skipped here.
        if (!b || !detail::Lifecycle::Started(*b)) continue;
        bool keeps = late ? detail::Lifecycle::RunLateUpdate(*b) : detail::Lifecycle::RunUpdate(*b);
        // The callback may have unregistered b, which already nulled the entry, so the entry is
        // compared again before it is cleared. Access is by index because the callback may also
        // grow the list and move its storage.
        if (!keeps && list[i] == b) {
            list[i] = nullptr;
            (late ? detail::Lifecycle::LateUpdateSlot(*b) : detail::Lifecycle::UpdateSlot(*b)) = -1;
            s.listsHaveGaps = true;
        }
    }
}

template <class Fn> void ForSystems(Fn fn) {
    State& s = state();
    for (size_t i = 0; i < s.systems.size(); ++i)
        fn(*s.systems[i].system);
}
} // namespace

void Engine::Step(float frameSeconds) {
    State& s = state();
    s.inFrame = true;
    ForSystems([](FrameSystem& f) { f.OnInput(); });
    Time::BeginFrame(frameSeconds);
    RunStarts();
    // Read after BeginFrame and kept, so physics and the delay countdown use the same value for
    // the whole frame.
    float dt = Time::DeltaTime();
    ForSystems([dt](FrameSystem& f) { f.OnPhysics(dt); });
    RunUpdates(s.updates, false);
    RoutineScheduler::Step();
    ForSystems([](FrameSystem& f) { f.OnTweens(false); });
    RunUpdates(s.lateUpdates, true);
    ForSystems([](FrameSystem& f) { f.OnTweens(true); });
    ForSystems([](FrameSystem& f) { f.OnRender(); });

    // End of frame.
    for (auto& d : s.delayed) {
        // With a delay of 0.5 and frames of 0.25, a request made in frame N counts down in N+1 and
        // N+2 and the object goes at the end of N+2.
        if (d.requestFrame == Time::FrameCount() && s.inFrame) continue;
        d.remaining -= dt;
        if (d.remaining <= 0.0f) s.destroyQueue.push_back(d.id);
    }
    // Takes out exactly the entries the loop above moved to the destroy queue; skipped ones still
    // have their full, positive delay.
    s.delayed.erase(std::remove_if(s.delayed.begin(), s.delayed.end(),
                                   [](const Delayed& d) { return d.remaining <= 0.0f; }),
                    s.delayed.end());
    FlushDestroyed();
    ForSystems([](FrameSystem& f) { f.OnEndFrame(); });
    SceneManager::ProcessPendingLoads();
    // Runs again so that destroys requested by OnEndFrame or during the scene load do not wait for
    // the next frame.
    FlushDestroyed();
    if (s.listsHaveGaps) {
        CompactList(s.updates, false);
        CompactList(s.lateUpdates, true);
        s.listsHaveGaps = false;
    }
    Time::EndFrame();
    s.inFrame = false;
}

void Engine::FlushDestroyed() {
    State& s = state();
    // OnDestroy handlers may destroy more; keep going until nothing is queued.
    while (!s.destroyQueue.empty()) {
        std::vector<ObjectId> batch;
        // The swap leaves an empty queue for handlers to add to, so the batch being walked never
        // changes.
        batch.swap(s.destroyQueue);
        for (ObjectId id : batch) {
            Object* o = Object::Find(id);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                detail::Lifecycle::DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                detail::Lifecycle::DestroyNow(*c);
        }
    }
}

// Scenes go first, while the lists and systems are still intact, because their objects run
// OnDisable and OnDestroy. Systems stay registered and are told last, when the world is already
// empty.
void Engine::Reset() {
    State& s = state();
    SceneManager::UnloadAll();
    FlushDestroyed();
    // No listed scene is left: the scene queries' order stamps start again, as in a fresh process.
    detail::ComponentRegistry::ResetOrder();
    detail::ResetSceneRanks();
    RoutineScheduler::Reset();
    s.updates.clear();
    s.lateUpdates.clear();
    s.listsHaveGaps = false;
    s.startQueue.clear();
    s.destroyQueue.clear();
    s.delayed.clear();
    Time::Reset();
    ForSystems([](FrameSystem& f) { f.OnReset(); });
}

// Adding a system twice keeps its first entry and priority. A, B and C added with priorities 5, 0
// and 5 run as B, A, C.
void Engine::AddSystem(FrameSystem* system, int priority) {
    State& s = state();
    if (std::any_of(s.systems.begin(), s.systems.end(),
                    [&](const SystemEntry& e) { return e.system == system; }))
        return;
    s.systems.push_back({system, priority, s.nextOrder++});
    std::stable_sort(s.systems.begin(), s.systems.end(), [](const SystemEntry& a, const SystemEntry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
}

void Engine::RemoveSystem(FrameSystem* system) {
    auto& v = state().systems;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const SystemEntry& e) { return e.system == system; }),
            v.end());
}

// A slot below zero means not listed, so a repeated call adds nothing. A behaviour without either
// hook enters neither list.
void Engine::RegisterUpdate(Behaviour* b) {
    State& s = state();
    if (detail::Lifecycle::HasUpdate(*b) && detail::Lifecycle::UpdateSlot(*b) < 0) {
        detail::Lifecycle::UpdateSlot(*b) = static_cast<int>(s.updates.size());
        s.updates.push_back(b);
    }
    if (detail::Lifecycle::HasLateUpdate(*b) && detail::Lifecycle::LateUpdateSlot(*b) < 0) {
        detail::Lifecycle::LateUpdateSlot(*b) = static_cast<int>(s.lateUpdates.size());
        s.lateUpdates.push_back(b);
    }
}

void Engine::UnregisterUpdate(Behaviour* b) {
    State& s = state();
    int& slot = detail::Lifecycle::UpdateSlot(*b);
    // The slot is used only if the list still holds b there, so a stale number cannot clear
    // another behaviour's entry.
    if (slot >= 0 && slot < static_cast<int>(s.updates.size()) && s.updates[slot] == b) {
        s.updates[slot] = nullptr;
        s.listsHaveGaps = true;
    }
    slot = -1;
    int& late = detail::Lifecycle::LateUpdateSlot(*b);
    if (late >= 0 && late < static_cast<int>(s.lateUpdates.size()) && s.lateUpdates[late] == b) {
        s.lateUpdates[late] = nullptr;
        s.listsHaveGaps = true;
    }
    late = -1;
}

void Engine::QueueStart(Behaviour* b) {
    state().startQueue.push_back(b->id());
}

// A delay of zero or less waits for the next FlushDestroyed. Outside a frame the request is
// stamped UINT64_MAX, which stands for no frame, so the next Step already counts.
void Engine::QueueDestroy(Object* object, float delay) {
    State& s = state();
    if (delay > 0.0f)
        s.delayed.push_back({object->id(), delay, s.inFrame ? Time::FrameCount() : UINT64_MAX});
    else
        s.destroyQueue.push_back(object->id());
}

bool Engine::InFrame() {
    return state().inFrame;
}

namespace {
// Put back as a fresh launch has it by ProcessReset::ResetAll.
[[maybe_unused]] const bool resetHook =
    ProcessReset::Register(ProcessReset::Phase::Objects, "Engine", [] { Engine::Reset(); });
} // namespace
