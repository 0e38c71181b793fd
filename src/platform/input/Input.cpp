/*
 * Turns a backend's raw touch and key events into per-frame input state that stays fixed until the
 * next poll. The engine's input phase calls Poll(), which clears last frame's changes, replays
 * events held back earlier and then applies the new ones through ApplyTouch() and ApplyKey(). An
 * event that would hide a change already made this frame waits for the next, so a quick tap still
 * shows both its press and its release. One finger is the primary pointer, and the mouse queries
 * read it.
 */
#include "platform/input/Input.h"

#include "platform/Debug.h"
#include "platform/Engine.h"

#include <algorithm>
#include <bitset>
#include <string>

namespace {
constexpr size_t KeySlots = 128;
// The key bitsets are indexed by key code, so the code checked here must fit within the slots.
static_assert(static_cast<size_t>(KeyCode::RightControl) < KeySlots);

struct KeyEvent {
    KeyCode key;
    bool down;
};

struct State {
    InputBackend* backend = nullptr;
    std::vector<Touch> touches; // fingers tracked this frame, in the order they went down
    std::vector<Touch>
        deferredTouches; // events held back for the next frame (one change per finger per frame)
    std::vector<KeyEvent> deferredKeys;
    int primary = -1; // finger id of the primary pointer, -1 when there is none
    bool pointerDown = false;
    bool pointerUp = false;
    Vector2 pointerPosition{0.0f};
    std::bitset<KeySlots> held, down, up;
    bool multiTouch = true;
    bool keyboardPresent = false;
    // Scratch lists reused every frame.
    std::vector<Touch> rawTouches;
    std::vector<KeyCode> rawDown, rawUp;
};

State& state() {
    static State s;
    return s;
}

// A lifted touch stays listed for the frame it lifts in, then the next Poll() removes it.
bool IsLifted(Touch::Phase phase) {
    return phase == Touch::Phase::Ended || phase == Touch::Phase::Canceled;
}

Touch* FindTouch(State& s, int fingerId) {
    for (Touch& t : s.touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool HasDeferred(const State& s, int fingerId) {
    return std::any_of(s.deferredTouches.begin(), s.deferredTouches.end(),
                       [&](const Touch& t) { return t.fingerId == fingerId; });
}

// Deltas add up over a frame's events: 10 to 14 to 11 leaves a delta of 1, and a return to the
// start counts as Stationary. A finger that went down this frame keeps Began and a zero delta.
void MoveTo(Touch& t, Vector2 position) {
    if (t.phase != Touch::Phase::Began) {
        t.deltaPosition += position - t.position;
        t.phase = t.deltaPosition == Vector2(0.0f) ? Touch::Phase::Stationary : Touch::Phase::Moved;
    }
    t.position = position;
}

void ApplyTouch(State& s, const Touch& e) {
    // Once a finger has an event waiting, everything after it for that finger waits too, keeping order.
    if (HasDeferred(s, e.fingerId)) {
        s.deferredTouches.push_back(e);
        return;
    }
    Touch* t = FindTouch(s, e.fingerId);
    switch (e.phase) {
    case Touch::Phase::Began:
        if (t && IsLifted(t->phase)) {
            s.deferredTouches.push_back(e); // pressed again in the frame it lifted
        } else if (t) {
            MoveTo(*t, e.position); // already down: a repeated press is only a position
        } else {
            Touch fresh;
            fresh.fingerId = e.fingerId;
            fresh.position = e.position;
            fresh.phase = Touch::Phase::Began;
            s.touches.push_back(fresh);
            // Only a new press can become primary, and only when there is none. Fingers already
            // down are not promoted when the primary lifts.
            if (s.primary < 0) {
                s.primary = e.fingerId;
                s.pointerDown = true;
            }
        }
        break;
    case Touch::Phase::Moved:
    case Touch::Phase::Stationary:
        if (t && !IsLifted(t->phase)) MoveTo(*t, e.position);
        break;
    case Touch::Phase::Ended:
    case Touch::Phase::Canceled:
        if (!t || IsLifted(t->phase)) break;
        if (t->phase == Touch::Phase::Began) {
            s.deferredTouches.push_back(e); // went down this frame: it lifts in the next one
            break;
        }
        // The lift can carry a last movement, so it is added to the delta before the phase
        // changes.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.phase;
        if (t->fingerId == s.primary) s.pointerUp = true;
        break;
    }
}

// Allows one change per key per frame. A press and release in one poll set held and down now, and
// the release waits to set up in the next frame. Repeats that match the held state do nothing.
void ApplyKey(State& s, const KeyEvent& e) {
    size_t k = static_cast<size_t>(e.key);
    if (e.key == KeyCode::None || k >= KeySlots) return;
    bool changedThisFrame = s.down[k] || s.up[k];
    bool waiting = std::any_of(s.deferredKeys.begin(), s.deferredKeys.end(),
                               [&](const KeyEvent& d) { return d.key == e.key; });
    if (waiting || (changedThisFrame && s.held[k] != e.down)) {
        s.deferredKeys.push_back(e);
        return;
    }
    if (e.down && !s.held[k]) {
        s.held[k] = true;
        s.down[k] = true;
    } else if (!e.down && s.held[k]) {
        s.held[k] = false;
        s.up[k] = true;
    }
}

const Touch* PrimaryTouch(const State& s) {
    for (const Touch& t : s.touches)
        if (t.fingerId == s.primary) return &t;
    return nullptr;
}

class InputSystem final : public FrameSystem {
public:
    void OnInput() override { Input::Poll(); }
    void OnReset() override { Input::Reset(); }
};

InputSystem g_system;
// Registered when this file is linked in, so no program or test can forget the input phase.
const bool g_registered = (Engine::AddSystem(&g_system, -100), true);
} // namespace

void Input::SetBackend(InputBackend* backend) {
    (void)g_registered;
    state().backend = backend;
}

InputBackend* Input::backend() {
    return state().backend;
}

void Input::Poll() {
    State& s = state();
    // Last frame's lifted fingers go; the rest start the frame standing still.
    std::erase_if(s.touches, [](const Touch& t) { return IsLifted(t.phase); });
    // Done before the waiting events are replayed, so a finger pressed again in the frame it
    // lifted can become primary now.
    if (s.primary >= 0 && !FindTouch(s, s.primary)) s.primary = -1;
    for (Touch& t : s.touches) {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }
    s.pointerDown = s.pointerUp = false;
    s.down.reset();
    s.up.reset();

    std::vector<Touch> waitingTouches;
    // Swapped out because applying an event may defer it again, and an event still in the list
    // would make its own finger or key count as waiting.
    waitingTouches.swap(s.deferredTouches);
    std::vector<KeyEvent> waitingKeys;
    waitingKeys.swap(s.deferredKeys);
    for (const Touch& e : waitingTouches)
        ApplyTouch(s, e);
    for (const KeyEvent& e : waitingKeys)
        ApplyKey(s, e);

    s.rawTouches.clear();
    s.rawDown.clear();
    s.rawUp.clear();
    // Applied after the waiting events, which happened earlier.
    if (s.backend) s.backend->Poll(s.rawTouches, s.rawDown, s.rawUp);
    for (const Touch& e : s.rawTouches)
        ApplyTouch(s, e);

    // The two key lists lose the order between a key's press and release: a key that was up went down
    // first, a key that was held was released first.
    if (!s.rawDown.empty() || !s.rawUp.empty()) s.keyboardPresent = true;
    // Built in full before any event is applied, so both passes over rawUp see the same held
    // state. A key in both lists is ordered press, release if it was up, and release, press if it
    // was held.
    std::vector<KeyEvent> ordered;
    for (KeyCode k : s.rawUp)
        if (static_cast<size_t>(k) < KeySlots && s.held[static_cast<size_t>(k)])
            ordered.push_back({k, false});
    for (KeyCode k : s.rawDown)
        ordered.push_back({k, true});
    for (KeyCode k : s.rawUp)
        if (static_cast<size_t>(k) >= KeySlots || !s.held[static_cast<size_t>(k)])
            ordered.push_back({k, false});
    for (const KeyEvent& e : ordered)
        ApplyKey(s, e);

    // Without a primary touch the last position is kept.
    if (const Touch* p = PrimaryTouch(s)) s.pointerPosition = p->position;
}

// Everything but the backend returns to its default, including multi-touch on and keyboard not
// present.
void Input::Reset() {
    State& s = state();
    InputBackend* keep = s.backend;
    s = State{};
    s.backend = keep;
}

int Input::touchCount() {
    const State& s = state();
    if (s.multiTouch) return static_cast<int>(s.touches.size());
    return PrimaryTouch(s) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    const State& s = state();
    // With multi-touch off, a count of 1 means a primary touch exists, so the dereference has a
    // target.
    if (index >= 0 && index < touchCount())
        return s.multiTouch ? s.touches[static_cast<size_t>(index)] : *PrimaryTouch(s);
    Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " is out of range (" +
                    std::to_string(touchCount()) + " touches)");
    Touch none;
    none.fingerId = -1;
    none.phase = Touch::Phase::Canceled;
    return none;
}

bool Input::multiTouchEnabled() {
    return state().multiTouch;
}
// Changes only what touchCount() and GetTouch() report; all fingers are still tracked.
void Input::SetMultiTouchEnabled(bool enabled) {
    state().multiTouch = enabled;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && state().pointerDown;
}

// Already false in the frame the primary lifts, when GetMouseButtonUp() is true.
bool Input::GetMouseButton(int button) {
    if (button != 0) return false;
    const Touch* p = PrimaryTouch(state());
    return p && !IsLifted(p->phase);
}

bool Input::GetMouseButtonUp(int button) {
    return button == 0 && state().pointerUp;
}
Vector2 Input::mousePosition() {
    return state().pointerPosition;
}

namespace {
// The range check comes before the index because bitset's operator[] does none; None and codes out
// of range read as false.
bool KeyBit(const std::bitset<KeySlots>& bits, KeyCode key) {
    size_t k = static_cast<size_t>(key);
    return key != KeyCode::None && k < KeySlots && bits[k];
}
} // namespace

bool Input::GetKeyDown(KeyCode key) {
    return KeyBit(state().down, key);
}
bool Input::GetKey(KeyCode key) {
    return KeyBit(state().held, key);
}
bool Input::GetKeyUp(KeyCode key) {
    return KeyBit(state().up, key);
}
bool Input::keyboardPresent() {
    return state().keyboardPresent;
}
// Setting false lasts until a poll delivers a key event, which turns it on again.
void Input::SetKeyboardPresent(bool present) {
    state().keyboardPresent = present;
}
