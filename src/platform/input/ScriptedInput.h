#pragma once
// An input backend driven by code: tests and the autoplay bot press, move and lift fingers and keys.
// Everything queued is seen by the next frame's input phase (Engine::Step). Positions are screen pixels,
// origin bottom-left.
#include "platform/input/Input.h"

#include <map>
#include <vector>

class ScriptedInput final : public InputBackend {
public:
    ScriptedInput() = default;
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;
    // Detaches itself from Input if it is still the backend.
    ~ScriptedInput() override;

    // Makes this the backend of Input.
    void Install();

    // A finger goes down. Pressing a finger that is already down only moves it.
    void Press(int fingerId, Vector2 position);
    // A finger that is down moves; for a finger that is up this logs a warning and does nothing.
    void Move(int fingerId, Vector2 position);
    // A finger lifts where it last was; for a finger that is up this logs a warning and does nothing.
    void Release(int fingerId);
    // Pressed in the next frame, released in the one after, with the lowest finger id not down.
    void Tap(Vector2 position);

    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Down in the next frame, up in the one after.
    void KeyPress(KeyCode key);

    bool IsDown(int fingerId) const { return _down.count(fingerId) != 0; }
    // Drops queued events and forgets which fingers and keys are down (nothing is reported for them).
    void Clear();

    void Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown,
              std::vector<KeyCode>& keysUp) override;

private:
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    void QueueTouch(int fingerId, Vector2 position, Touch::Phase phase);

    std::vector<Touch> _touches;
    std::vector<KeyEvent> _keys;
    std::map<int, Vector2> _down; // finger id -> last queued position
};
