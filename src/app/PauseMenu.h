#pragma once
// The window's pause: stops the game clock (time scale 0, as the game's own pop-ups and ads do), shows
// a "Paused" overlay on top of every screen, and keeps the fingers and keys away from the game until it
// goes on. The desktop loop decides when (Escape pauses; a tap, Space or Return goes on; Escape again
// quits).
//
// The game may change the time scale while paused (an ad that closes sets back the scale it found): the
// pause keeps the clock at 0 and goes on with the scale the game last asked for, so neither side undoes
// the other.
#include "platform/Object.h"
#include "platform/input/Input.h"

#include <vector>

class AutoplayBot;
class GameObject;

class PauseMenu {
public:
    // The bot, when it plays, is held while paused (its fingers would start or steer the game).
    explicit PauseMenu(AutoplayBot* bot = nullptr) : _bot(bot) {}
    // Goes on if still paused: the time scale and the game's input come back.
    ~PauseMenu();
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;

    bool paused() const { return _paused; }
    void Pause();
    void Resume();
    // Before each paused frame: a time scale the game set since the last one is kept for Resume, and the
    // clock is stopped again.
    void KeepTimeStopped();
    // The overlay's root object while paused, else nullptr.
    GameObject* overlay() const;
    // The time scale Resume will set.
    float timeScaleToRestore() const { return _timeScaleToRestore; }

    static constexpr const char* OverlayName = "PauseOverlay";
    static constexpr int OverlaySortingOrder = 10000;

private:
    // Stands in for the game's input while paused: on its first read it ends the fingers and keys the
    // game holds (as Canceled and released), then reports nothing.
    class HeldInput final : public InputBackend {
    public:
        void Arm() { _first = true; }
        void Poll(std::vector<Touch>& touches, std::vector<KeyCode>& keysDown,
                  std::vector<KeyCode>& keysUp) override;

    private:
        bool _first = true;
    };

    void BuildOverlay();

    AutoplayBot* _bot;
    bool _paused = false;
    float _timeScaleToRestore = 1.0f;
    InputBackend* _gameInput = nullptr;
    HeldInput _held;
    Ref<GameObject> _overlay;
};
