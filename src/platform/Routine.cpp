#include "platform/Routine.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Time.h"

#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {
struct Entry {
    uint64_t id = 0;
    Routine::Handle handle;
    ObjectId owner;
    bool running = false;
    bool cancelled = false;
    uint64_t parent = 0; // routine waiting for this one to end
};

struct State {
    std::vector<Entry> entries;
    std::unordered_map<uint64_t, size_t> index; // routine id -> position in entries
    std::unordered_map<uint64_t, int> perOwner; // owner key -> live routines
    uint64_t nextId = 1;
    bool stepping = false;
};

State& state() {
    static State& s = *new State; // never destroyed: objects may die during exit
    return s;
}

Entry* FindEntry(uint64_t id) {
    State& s = state();
    auto it = s.index.find(id);
    return it == s.index.end() ? nullptr : &s.entries[it->second];
}

// The index of the next frame to run. During a frame FrameCount is the running frame's index; between
// frames (objects built by a tool or a test, before the first Step) it is already the next one's.
uint64_t NextFrameIndex() {
    return Time::FrameCount() + (Engine::InFrame() ? 1 : 0);
}

void Finish(Entry& e) {
    State& s = state();
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    if (e.id) {
        s.index.erase(e.id);
        auto it = s.perOwner.find(e.owner.Key());
        if (it != s.perOwner.end() && --it->second <= 0) s.perOwner.erase(it);
        e.id = 0;
    }
}

void Compact() {
    State& s = state();
    size_t w = 0;
    for (size_t r = 0; r < s.entries.size(); ++r) {
        if (s.entries[r].id == 0) continue;
        if (w != r) s.entries[w] = s.entries[r];
        s.index[s.entries[w].id] = w;
        ++w;
    }
    s.entries.resize(w);
}

// Runs the routine at position i until its next wait; finishes it when it is done or was cancelled.
void Resume(size_t i) {
    State& s = state();
    s.entries[i].running = true;
    Routine::Handle h = s.entries[i].handle;
    uint64_t id = s.entries[i].id;
    h.promise().wait = Routine::Wait::None;
    h.resume();
    Entry* e = FindEntry(id); // the list may have grown while it ran
    if (!e) return;
    e->running = false;
    if (!e->cancelled && !h.done()) return;
    bool completed = !e->cancelled;
    uint64_t parent = e->parent;
    Finish(*e);
    // A routine waiting for this one goes on in the same frame.
    if (!completed || !parent) return;
    Entry* p = FindEntry(parent);
    if (p && !p->running && !p->cancelled && p->handle.promise().wait == Routine::Wait::Child &&
        p->handle.promise().child == id)
        Resume(state().index[parent]);
}

// Runs a WaitUntil condition. The condition is game code: it may stop its own routine (directly or by
// deactivating the owner) or start others, so the entry is marked running while it runs (a stop then only
// marks it cancelled, and the frame holding the condition stays alive) and looked up again afterwards.
bool ConditionHolds(uint64_t id) {
    Entry* e = FindEntry(id);
    std::function<bool()>& until = e->handle.promise().until;
    if (!until) return true;
    e->running = true;
    bool holds = until();
    e = FindEntry(id);
    if (!e) return false; // the scheduler was reset under it
    e->running = false;
    if (!e->cancelled) return holds;
    Finish(*e);
    return false;
}

bool WaitOver(Entry& e) {
    auto& p = e.handle.promise();
    uint64_t frame = Time::FrameCount();
    switch (p.wait) {
    case Routine::Wait::None:
        return true;
    case Routine::Wait::Frame:
        return frame >= p.readyFrame;
    case Routine::Wait::Seconds:
        if (frame < p.readyFrame) return false;
        p.remaining -= Time::DeltaTime();
        return p.remaining <= 0.0f;
    case Routine::Wait::RealSeconds:
        if (frame < p.readyFrame) return false;
        p.remaining -= Time::UnscaledDeltaTime();
        return p.remaining <= 0.0f;
    case Routine::Wait::Until:
        return frame >= p.readyFrame && ConditionHolds(e.id);
    case Routine::Wait::Child:
        return FindEntry(p.child) == nullptr;
    }
    return true;
}
} // namespace

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Debug::LogError(std::string("routine stopped by an exception: ") + ex.what());
    } catch (...) {
        Debug::LogError("routine stopped by an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    remaining = w.seconds;
    readyFrame = NextFrameIndex();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Wait::RealSeconds;
    remaining = w.seconds;
    readyFrame = NextFrameIndex();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    readyFrame = NextFrameIndex();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Until;
    until = std::move(w.predicate);
    readyFrame = NextFrameIndex();
    return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine routine) {
    uint64_t started = RoutineScheduler::Start(std::move(routine), owner);
    if (started == 0) return {true};
    wait = Wait::Child;
    child = started;
    if (Entry* e = FindEntry(started)) e->parent = self;
    return {false};
}

uint64_t RoutineScheduler::Start(Routine routine, ObjectId owner) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    State& s = state();
    uint64_t id = s.nextId++;
    h.promise().owner = owner;
    h.promise().self = id;
    s.entries.push_back(Entry{id, h, owner, false, false});
    s.index[id] = s.entries.size() - 1;
    s.perOwner[owner.Key()]++;
    Resume(s.entries.size() - 1);
    return FindEntry(id) ? id : 0;
}

void RoutineScheduler::Stop(uint64_t handle) {
    Entry* e = FindEntry(handle);
    if (!e) return;
    if (e->running) {
        e->cancelled = true;
        return;
    }
    Finish(*e);
    if (!state().stepping) Compact();
}

void RoutineScheduler::StopAll(ObjectId owner) {
    State& s = state();
    if (!s.perOwner.count(owner.Key())) return;
    for (auto& e : s.entries) {
        if (e.id == 0 || !(e.owner == owner)) continue;
        if (e.running)
            e.cancelled = true;
        else
            Finish(e);
    }
    if (!s.stepping) Compact();
}

bool RoutineScheduler::IsRunning(uint64_t handle) {
    return FindEntry(handle) != nullptr;
}

void RoutineScheduler::Step() {
    State& s = state();
    s.stepping = true;
    // Routines started during this pass have already run up to their first wait.
    size_t count = s.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = s.entries[i];
        if (e.id == 0 || e.running) continue;
        uint64_t id = e.id;
        // A condition may have grown the list (moving e) or ended this routine.
        if (WaitOver(e) && FindEntry(id)) Resume(i);
    }
    s.stepping = false;
    Compact();
}

size_t RoutineScheduler::Count() {
    return state().index.size();
}

void RoutineScheduler::Reset() {
    State& s = state();
    for (auto& e : s.entries)
        if (e.handle) e.handle.destroy();
    s.entries.clear();
    s.index.clear();
    s.perOwner.clear();
}
