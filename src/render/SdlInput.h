#pragma once
// Input from SDL: fingers become touches with small finger ids (the lowest free one, as phones number
// them), the left mouse button is touch 0, keys map to KeyCode. Positions are in drawable pixels with the
// origin at the bottom-left corner. A finger that goes down and up between two polls is reported as
// Began in one poll and Ended in the next, so quick taps are never lost.
#include "platform/input/Input.h"

#include <cstdint>
#include <vector>

union SDL_Event;

class SdlInput final : public InputBackend {
public:
    // Window size in screen coordinates and drawable size in pixels (mouse positions are converted).
    void SetSurface(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Takes one SDL event; events that are not input are ignored.
    void HandleEvent(const SDL_Event& event);
    // Ends every pointer as Canceled (focus loss: releases may never arrive).
    void CancelAll();

    void Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown,
              std::vector<KeyCode>& keysUp) override;

    // SDL key code (SDL_Keycode) to KeyCode; None for keys the game does not know.
    static KeyCode MapKey(int32_t sdlKey);

private:
    struct Pointer {
        int fingerId = 0;
        int64_t source = 0; // SDL finger id, or MouseSource
        Vector2 position{0.0f};
        Vector2 reported{0.0f};
        bool began = true;
        bool ended = false;
        bool canceled = false;
        bool done = false; // its end has been reported
    };
    static constexpr int64_t MouseSource = INT64_MIN;

    Pointer* FindPointer(int64_t source);
    void Press(int64_t source, Vector2 position);
    void Move(int64_t source, Vector2 position);
    void Release(int64_t source, Vector2 position);
    Vector2 FromTouch(float x, float y) const;
    Vector2 FromMouse(int x, int y) const;

    std::vector<Pointer> _pointers;
    std::vector<KeyCode> _keysDown;
    std::vector<KeyCode> _keysUp;
    int _windowWidth = 1;
    int _windowHeight = 1;
    int _pixelWidth = 1;
    int _pixelHeight = 1;
};
