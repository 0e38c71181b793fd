#pragma once
// The autoplay bot: plays levels through scripted finger input as a player would — taps to start,
// steers towards the pickups ahead, and moves on when a level ends — and prints one JSON summary line
// per finished level.
#include "platform/Engine.h"
#include "platform/input/ScriptedInput.h"

#include <cstdint>
#include <string>

class PlayerController;

class AutoplayBot final : public FrameSystem {
public:
    // Stops the program (Application::Quit) after levelsToPlay finished levels; -1 plays on for ever.
    explicit AutoplayBot(int levelsToPlay);
    ~AutoplayBot() override;

    void OnInput() override;
    int levelsFinished() const { return _levelsFinished; }

private:
    void Steer(PlayerController& player);
    void FinishLevel(PlayerController& player, bool won);
    void ResetLevelState();

    ScriptedInput _input;
    int _levelsToPlay;
    int _levelsFinished = 0;
    uint64_t _runnerKey = 0;
    int _framesInLevel = 0;
    int _framesSinceTap = 1000;
    int _framesSinceEnd = -1;
    bool _fingerDown = false;
    float _fingerX = 0.0f;
    float _startTime = 0.0f;
    float _runTime = 0.0f;
    int _peakCount = 0;
    bool _reported = false;
};
