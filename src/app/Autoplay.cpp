#include "app/Autoplay.h"

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "course/CollectableGroupController.h"
#include "course/MoneyCollectable.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/Screen.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {
using States = PlayerController::PlayerStates;

// How far ahead the bot looks for pickups, and how hard it steers towards them.
constexpr float LookAhead = 28.0f;
constexpr float SteerGain = 4.0f;        // wanted sideways speed per unit of offset, units/s
constexpr float MaxDragPerFrame = 24.0f; // pixels
constexpr int FramesAfterEnd = 90;

double Rounded(float value, double scale) {
    return std::round(static_cast<double>(value) * scale) / scale;
}

float FingerY() {
    return static_cast<float>(Screen::height()) * 0.25f;
}

// The x of the nearest pickup ahead; 0 (the centre) when the road ahead is empty.
float TargetX(const Vector3& runner) {
    float bestZ = LookAhead;
    float targetX = 0.0f;
    for (CollectableGroupController* group : FindObjectsOfType<CollectableGroupController>()) {
        Vector3 p = group->transform()->position();
        float ahead = p.z - runner.z;
        if (ahead > 0.5f && ahead < bestZ) {
            bestZ = ahead;
            targetX = p.x;
        }
    }
    for (MoneyCollectable* coin : FindObjectsOfType<MoneyCollectable>()) {
        Vector3 p = coin->transform()->position();
        float ahead = p.z - runner.z;
        if (ahead > 0.5f && ahead < bestZ) {
            bestZ = ahead;
            targetX = p.x;
        }
    }
    return targetX;
}
} // namespace

AutoplayBot::AutoplayBot(int levelsToPlay) : _levelsToPlay(levelsToPlay) {
    _input.Install();
    // Before Input reads the backend, so what the bot does is seen in the same frame.
    Engine::AddSystem(this, -200);
}

AutoplayBot::~AutoplayBot() {
    Engine::RemoveSystem(this);
}

void AutoplayBot::ResetLevelState() {
    _framesInLevel = 0;
    _framesSinceTap = 1000;
    _framesSinceEnd = -1;
    _fingerDown = false;
    _peakCount = 0;
    _reported = false;
    _startTime = Time::GameTime();
    _runTime = 0.0f;
    _input.Clear();
}

void AutoplayBot::OnInput() {
    PlayerController* player = FindObjectOfType<PlayerController>();
    if (!player) return;
    // A new runner means a new level scene (or a restart).
    if (player->id().Key() != _runnerKey) {
        _runnerKey = player->id().Key();
        ResetLevelState();
    }
    ++_framesInLevel;
    _peakCount = std::max(_peakCount, player->PlayerLevel);

    switch (PlayerController::PlayerState) {
    case States::Idle:
        // Let the level settle, then tap in the lower middle of the screen, away from the HUD.
        if (_framesInLevel > 20 && ++_framesSinceTap > 30) {
            _input.Tap(Vector2(static_cast<float>(Screen::width()) * 0.5f, FingerY()));
            _framesSinceTap = 0;
            _startTime = Time::GameTime();
        }
        break;
    case States::Run:
    case States::OnFinishWall:
        Steer(*player);
        break;
    case States::Finish:
    case States::Dead:
        FinishLevel(*player, PlayerController::PlayerState == States::Finish);
        break;
    case States::OnSwing:
    case States::Hold:
        if (_fingerDown) {
            _input.Release(0);
            _fingerDown = false;
        }
        break;
    }
}

void AutoplayBot::Steer(PlayerController& player) {
    PlayerMovementController* movement = player.GetComponent<PlayerMovementController>();
    if (!movement) return;
    Vector3 position = player.transform()->position();
    float wantedSpeed = (TargetX(position) - position.x) * SteerGain;
    float swerveSpeed = std::max(0.01f, movement->_playerSettings.SwerveSpeed());
    float drag = Mathf::Clamp(wantedSpeed / swerveSpeed, -MaxDragPerFrame, MaxDragPerFrame);

    float width = static_cast<float>(Screen::width());
    if (!_fingerDown || _fingerX + drag < 0.0f || _fingerX + drag > width) {
        // Out of room on the glass: lift and put the finger back in the middle.
        if (_fingerDown) _input.Release(0);
        _fingerX = width * 0.5f;
        _input.Press(0, Vector2(_fingerX, FingerY()));
        _fingerDown = true;
        return;
    }
    _fingerX += drag;
    _input.Move(0, Vector2(_fingerX, FingerY()));
}

void AutoplayBot::FinishLevel(PlayerController& player, bool won) {
    if (_fingerDown) {
        _input.Release(0);
        _fingerDown = false;
    }
    if (!_reported) {
        _reported = true;
        _runTime = Time::GameTime() - _startTime;
        LevelManager* level = LevelManager::Instance();
        PersistData& data = PersistData::Instance();
        nlohmann::json summary = {
            {"level", data.CurrentLevel},
            {"scene", SceneManager::ActiveBuildIndex()},
            {"result", won ? "win" : "lose"},
            {"seconds", Rounded(_runTime, 100.0)},
            {"finalCount", player.PlayerLevel},
            {"peakCount", _peakCount},
            {"finishMultiplier", Rounded(player.finishMultiplier(), 1000.0)},
            {"levelMoney", Rounded(level ? level->InGameMoney : 0.0f, 100.0)},
            {"money", Rounded(data.Money, 100.0)},
        };
        std::printf("%s\n", summary.dump().c_str());
        std::fflush(stdout);
        _framesSinceEnd = 0;
        ++_levelsFinished;
        if (_levelsToPlay >= 0 && _levelsFinished >= _levelsToPlay) {
            Application::Quit();
            return;
        }
    }
    // Give the level's own end a moment, then go on as the level-end screen's buttons would.
    if (_framesSinceEnd >= 0 && ++_framesSinceEnd == FramesAfterEnd) {
        if (GameManager* game = GameManager::Instance()) {
            if (won)
                game->NextLevel();
            else
                game->RestartLevel();
        }
    }
}
