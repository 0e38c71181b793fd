#pragma once
// The autoplay bot: plays levels through scripted finger input as a player would — taps to start,
// steers towards the pickups ahead, and leaves a finished level as the level-end screen's buttons do
// (the next level after a win, the same level again after a loss), so the progress it saves is the
// progress a player would have. One JSON summary line is printed per level, once the level is left.
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/input/ScriptedInput.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

class Component;
class PlayerController;
class PlayerMovementController;
class SkillCanvasManager;

class AutoplayBot final : public FrameSystem {
public:
    // Stops the program (Application::Quit) once levelsToPlay levels have been played and left; the
    // next level is then loaded and saved. -1 plays on for ever.
    explicit AutoplayBot(int levelsToPlay);
    ~AutoplayBot() override;

    void OnInput() override;
    // A held bot does nothing (the window's pause); let go, it starts afresh with no finger down, since
    // the game forgot the fingers it held.
    void SetHeld(bool held);
    // Levels whose end (win or loss) the bot has seen.
    int levelsFinished() const { return _levelsFinished; }
    // Finished levels the bot has left (and reported).
    int levelsLeft() const { return _levelsLeft; }
    // How many times the bot has searched the scenes for the course's pickups: once per scene load
    // and once per frame in which objects were created, never on a quiet frame.
    int courseReads() const { return _courseReads; }

private:
    struct Pickup {
        Ref<Component> component; // a pickup group or a coin; empty once collected
        float z;                  // where it lay when the course was read
    };

    PlayerController* FindRunner();
    void ReadCourse();
    float TargetX(const Vector3& runner);
    void Steer(PlayerController& player);
    void FinishLevel(PlayerController& player, bool won);
    void ReportLeftLevel();
    void WaitOnHold();
    void ResetLevelState();
    // True while an offer pop-up or panel is open; after a short look the bot declines it, as a player
    // who skips offers does.
    bool AnswerOpenOffer();

    ScriptedInput _input;
    int _levelsToPlay;
    int _levelsFinished = 0;
    int _levelsLeft = 0;
    bool _held = false;

    // What the bot knows of the running level, read once per change.
    Ref<PlayerController> _runner;
    Ref<PlayerMovementController> _movement;
    std::vector<Pickup> _pickups; // sorted by z, pickup groups before coins at equal z
    size_t _firstAhead = 0;       // pickups before this one lie behind the runner
    uint64_t _objectsCreatedAtRead = 0;
    int _courseReads = 0;
    Ref<SkillCanvasManager> _skillCanvas;
    int _framesWithOffer = 0;

    int _framesInLevel = 0;
    int _framesSinceTap = 1000;
    int _framesSinceEnd = -1;
    int _framesOnHold = 0;
    bool _fingerDown = false;
    float _fingerX = 0.0f;
    float _startTime = 0.0f;
    int _peakCount = 0;
    bool _leaving = false;   // the bot has asked for the next scene
    nlohmann::json _summary; // the finished level's figures, printed once it is left
};
