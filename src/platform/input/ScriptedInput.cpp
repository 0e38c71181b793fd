/*
 * Turns scripted finger and key calls into queued raw events, which Poll hands over when Input
 * reads its backend. The map of fingers that are down changes as soon as a call is made, ahead of
 * any poll, so a later call in the same frame already sees its effect. Touches leave the queue all
 * at once, while keys leave at most one event per key per poll.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/Debug.h"

#include <algorithm>
#include <string>

ScriptedInput::~ScriptedInput() {
    // Another backend may have been installed since, and that one must stay; only a pointer to
    // this object would be left dangling.
    if (Input::backend() == this) Input::SetBackend(nullptr);
}

void ScriptedInput::Install() {
    Input::SetBackend(this);
}

void ScriptedInput::QueueTouch(int fingerId, Vector2 position, Touch::Phase phase) {
    Touch t;
    t.fingerId = fingerId;
    t.position = position;
    t.phase = phase;
    _touches.push_back(t);
}

void ScriptedInput::Press(int fingerId, Vector2 position) {
    // Read before the map is written, because the next line makes IsDown true for this finger in
    // every case.
    bool wasDown = IsDown(fingerId);
    _down[fingerId] = position;
    QueueTouch(fingerId, position, wasDown ? Touch::Phase::Moved : Touch::Phase::Began);
}

void ScriptedInput::Move(int fingerId, Vector2 position) {
    auto it = _down.find(fingerId);
    if (it == _down.end()) {
        Debug::LogWarning("ScriptedInput: Move of finger " + std::to_string(fingerId) +
                          ", which is not down");
        return;
    }
    it->second = position;
    QueueTouch(fingerId, position, Touch::Phase::Moved);
}

void ScriptedInput::Release(int fingerId) {
    auto it = _down.find(fingerId);
    if (it == _down.end()) {
        Debug::LogWarning("ScriptedInput: Release of finger " + std::to_string(fingerId) +
                          ", which is not down");
        return;
    }
    // Queued before the erase, which invalidates the iterator holding the lift position.
    QueueTouch(fingerId, it->second, Touch::Phase::Ended);
    _down.erase(it);
}

// With fingers 0 and 1 held, the tap uses finger 2. Release frees the id at once, so two taps
// before one poll both use the same finger and queue Began, Ended, Began, Ended.
void ScriptedInput::Tap(Vector2 position) {
    int finger = 0;
    while (IsDown(finger))
        ++finger;
    Press(finger, position);
    Release(finger);
}

void ScriptedInput::KeyDown(KeyCode key) {
    _keys.push_back({key, true});
}
void ScriptedInput::KeyUp(KeyCode key) {
    _keys.push_back({key, false});
}

void ScriptedInput::KeyPress(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}

void ScriptedInput::Clear() {
    _touches.clear();
    _keys.clear();
    _down.clear();
}

void ScriptedInput::Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown,
                         std::vector<KeyCode>& keysUp) {
    touches.insert(touches.end(), _touches.begin(), _touches.end());
    _touches.clear();
    // The two key lists cannot say in which order one key went down and up; a key's second event waits
    // for the next poll, so each poll holds at most one change per key and Input can order it.
    std::vector<KeyEvent> later;
    std::vector<KeyCode> seen;
    // After KeyPress the queue holds down, up: this poll reports the down and moves the up to
    // later, and the next poll reports the up. Other keys are not held back by a waiting one.
    for (const KeyEvent& e : _keys) {
        bool repeat = std::find(seen.begin(), seen.end(), e.key) != seen.end();
        bool blocked =
            std::any_of(later.begin(), later.end(), [&](const KeyEvent& l) { return l.key == e.key; });
        if (repeat || blocked) {
            later.push_back(e);
            continue;
        }
        seen.push_back(e.key);
        (e.down ? keysDown : keysUp).push_back(e.key);
    }
    _keys = std::move(later);
}
