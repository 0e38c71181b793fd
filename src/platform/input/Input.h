#pragma once
// What the player's fingers, mouse and keyboard did this frame. A backend (SDL on the desktop,
// ScriptedInput in tests and for the bot) feeds raw events; Input turns them into per-frame state in the
// engine's input phase. Positions are in screen pixels with the origin at the bottom-left corner.
#include "platform/Math.h"

#include <vector>

// clang-format off
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl,
};
// clang-format on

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
    // Appends what happened since the last call. Touches, in the order they happened: Began when a finger
    // went down, Moved/Stationary with its current position while it is down (optional: a finger that is
    // not mentioned keeps its place), Ended/Canceled when it lifted. Input computes phases and deltas
    // itself, so a backend may report a snapshot or a stream. A key in both lists was pressed and released
    // (or, if it was held, released and pressed again) since the last call.
    virtual void Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown,
                      std::vector<KeyCode>& keysUp) = 0;
};

// Per-frame input state. Each finger changes state (goes down or lifts) at most once per frame: a finger
// that went down and up between two frames is pressed in one frame and released in the next, so a quick
// tap is never lost. The engine calls Poll at the start of every frame (Input registers itself).
class Input {
public:
    // The backend is not owned; pass nullptr to detach it.
    static void SetBackend(InputBackend* backend);
    static InputBackend* backend();
    // Engine input phase: reads the backend and works out this frame's pressed/held/released state.
    static void Poll();
    // Forgets every touch, key and setting (Engine::Reset); the backend stays.
    static void Reset();

    // Fingers down (or lifted this frame), in the order they went down. With multi-touch off only the
    // primary pointer's finger is reported.
    static int touchCount();
    // An index outside [0, touchCount()) logs an error and gives a touch with fingerId -1.
    static Touch GetTouch(int index);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    // The primary pointer: the first finger to go down while there is none (the mouse is touch 0). It stays
    // primary until it lifts; fingers already down never take over. Button 0 only; others read false.
    static bool GetMouseButtonDown(int button); // pressed during this frame
    static bool GetMouseButton(int button);     // held
    static bool GetMouseButtonUp(int button);   // released during this frame
    // Where the primary pointer is, or where it was last.
    static Vector2 mousePosition();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // True when a hardware keyboard has been seen (development keys act only then): set by the first key
    // event, or by a backend that knows a keyboard is attached.
    static bool keyboardPresent();
    static void SetKeyboardPresent(bool present);
};
