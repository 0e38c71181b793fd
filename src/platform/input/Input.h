#pragma once
// What the player's fingers, mouse and keyboard did this frame. A backend (SDL on the desktop,
// ScriptedInput in tests and for the bot) feeds raw events; Input turns them into per-frame state in the
// engine's input phase. Positions are in screen pixels with the origin at the bottom-left corner.
#include <vector>

#include "platform/Math.h"

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl,
};

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};
    Phase phase = Phase::Began;
};

// Raw events waiting to be read; the frame's Input::Poll drains them.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends what happened since the last call. Touches: one entry per finger that is down or lifted.
    virtual void Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown, std::vector<KeyCode>& keysUp) = 0;
};

class Input {
public:
    static void SetBackend(InputBackend* backend);
    static InputBackend* backend();
    // Engine input phase: reads the backend and works out this frame's pressed/held/released state.
    static void Poll();
    static void Reset();

    // Fingers down (or lifted this frame). With multi-touch off only the first finger is reported.
    static int touchCount();
    static Touch GetTouch(int index);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // The primary pointer (first touch, or the mouse as touch 0): button 0 only.
    static bool GetMouseButtonDown(int button); // pressed during this frame
    static bool GetMouseButton(int button);     // held
    static bool GetMouseButtonUp(int button);   // released during this frame
    static Vector2 mousePosition();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // True when a hardware keyboard has been seen (development keys act only then).
    static bool keyboardPresent();
};
