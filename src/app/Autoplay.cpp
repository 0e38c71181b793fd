#include "app/Autoplay.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/LevelStats.h"
#include "core/PersistData.h"
#include "course/CollectableGroupController.h"
#include "course/MoneyCollectable.h"
#include "finale/EndGameCashController.h"
#include "finale/EndGameController.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/input/Screen.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "player/SwerveInputSystem.h"
#include "skills/DamageHealthController.h"
#include "skills/EndGameSkillController.h"
#include "skills/PopupManager.h"
#include "skills/SkillCanvasManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
using States = PlayerController::PlayerStates;

// How far ahead the bot looks for pickups, and how hard it steers towards them.
constexpr float LookAhead = 28.0f;
constexpr float MinAhead = 0.5f;
constexpr float SteerGain = 4.0f;        // wanted sideways speed per unit of offset, units/s
constexpr float MaxDragPerFrame = 24.0f; // pixels
constexpr int FramesAfterEnd = 90;
constexpr int FramesBeforeDecline = 240; // the offer is raised 2 s after the hold begins

double Rounded(float value, double scale) {
    return std::round(static_cast<double>(value) * scale) / scale;
}

float FingerY() {
    return static_cast<float>(Screen::height()) * 0.25f;
}

// Every object ever made, counted: it moves whenever something is created, which is when the course
// can have gained a pickup. Destroying leaves it alone (the live count falls as the destroyed count rises).
uint64_t ObjectsCreated() {
    return Object::LiveCount() + Object::DestroyedCount();
}

bool IsActive(const Component* c) {
    return c->gameObject()->activeInHierarchy();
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
    _framesOnHold = 0;
    _fingerDown = false;
    _peakCount = 0;
    _leaving = false;
    _summary = nullptr;
    _startTime = Time::GameTime();
    _input.Clear();
}

PlayerController* AutoplayBot::FindRunner() {
    PlayerController* runner = _runner.Get();
    if (runner && IsActive(runner)) return runner;
    // Gone with its scene (or switched off): look again, which also finds a new level's runner.
    runner = FindObjectOfType<PlayerController>();
    if (!runner) return nullptr;
    if (runner != _runner.Get()) {
        _runner = runner;
        _movement = runner->GetComponent<PlayerMovementController>();
        ResetLevelState();
        ReadCourse();
    }
    return runner;
}

void AutoplayBot::ReadCourse() {
    // Pickup groups first, then coins, each in creation order: at equal z the first one wins, as it
    // always has.
    std::vector<Pickup> pickups;
    for (CollectableGroupController* group : FindObjectsOfType<CollectableGroupController>())
        pickups.push_back({group, group->transform()->position().z});
    for (MoneyCollectable* coin : FindObjectsOfType<MoneyCollectable>())
        pickups.push_back({coin, coin->transform()->position().z});
    std::stable_sort(pickups.begin(), pickups.end(),
                     [](const Pickup& a, const Pickup& b) { return a.z < b.z; });
    _pickups = std::move(pickups);
    _firstAhead = 0;
    _skillCanvas = FindObjectOfType<SkillCanvasManager>();
    _objectsCreatedAtRead = ObjectsCreated();
    ++_courseReads;
}

// The x of the nearest pickup ahead; 0 (the centre) when the road ahead is empty.
float AutoplayBot::TargetX(const Vector3& runner) {
    while (_firstAhead < _pickups.size() && _pickups[_firstAhead].z - runner.z <= MinAhead)
        ++_firstAhead;
    for (size_t i = _firstAhead; i < _pickups.size() && _pickups[i].z - runner.z < LookAhead; ++i) {
        // Collected coins read empty; a switched-off pickup is not there to take.
        Component* pickup = _pickups[i].component.Get();
        if (pickup && IsActive(pickup)) return pickup->transform()->position().x;
    }
    return 0.0f;
}

bool AutoplayBot::AnswerOpenOffer() {
    SkillCanvasManager* canvas = _skillCanvas.Get();
    if (!canvas) return false;
    auto open = [](const Ref<GameObject>& group) {
        GameObject* g = group.Get();
        return g && g->activeInHierarchy() ? g : nullptr;
    };
    GameObject* popup = open(canvas->_gameStartSkillParent);
    GameObject* skills = open(canvas->_endGameEnterSkillParent);
    GameObject* upgrades = open(canvas->_endGameFinishUpgradeParent);
    if (!popup && !skills && !upgrades) {
        _framesWithOffer = 0;
        return false;
    }
    if (++_framesWithOffer >= 20) {
        _framesWithOffer = 0;
        if (popup) {
            if (auto* p = popup->GetComponentInChildren<PopupManager>(true)) p->OnNoThanksUse();
        } else if (skills) {
            if (auto* p = skills->GetComponentInChildren<EndGameSkillController>(true)) p->OnNoThanksUse();
        } else if (auto* p = upgrades->GetComponentInChildren<DamageHealthController>(true)) {
            p->OnNoThanksUse();
        }
    }
    return true;
}

void AutoplayBot::SetHeld(bool held) {
    if (_held == held) return;
    _held = held;
    if (!held) {
        _input.Clear();
        _fingerDown = false;
    }
}

void AutoplayBot::OnInput() {
    if (_held) return;
    if (_leaving) ReportLeftLevel();
    PlayerController* player = FindRunner();
    if (!player) return;
    if (ObjectsCreated() != _objectsCreatedAtRead) ReadCourse();
    ++_framesInLevel;
    _peakCount = std::max(_peakCount, player->PlayerLevel);
    if (AnswerOpenOffer()) return;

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
        if (PlayerController::PlayerState == States::Hold) WaitOnHold();
        break;
    }
    if (PlayerController::PlayerState != States::Hold) _framesOnHold = 0;
}

// The stack ran out on the strip with a continue offer due: the offer comes up after a moment. A modal
// pop-up stops the clock; while nothing does so, no screen is there to answer the offer, and the bot
// declines it as the pop-up's decline would: the level is won with the empty stack.
void AutoplayBot::WaitOnHold() {
    if (++_framesOnHold < FramesBeforeDecline || Time::TimeScale() == 0.0f) return;
    _framesOnHold = 0;
    EventManager::OnGameWin.Invoke();
}

void AutoplayBot::Steer(PlayerController& player) {
    PlayerMovementController* movement = _movement.Get();
    if (!movement) return;
    Vector3 position = player.transform()->position();
    float wantedSpeed = (TargetX(position) - position.x) * SteerGain;
    float swerveSpeed = std::max(0.01f, movement->_playerSettings.SwerveSpeed());
    // The swerve reads drags in reference-screen pixels; the finger moves in this screen's.
    float drag = SwerveInputSystem::ToScreenPixels(
        Mathf::Clamp(wantedSpeed / swerveSpeed, -MaxDragPerFrame, MaxDragPerFrame));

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
    if (_framesSinceEnd < 0) {
        LevelManager* level = LevelManager::Instance();
        // How far the runner got past the finish wall, and what the strip's cash piles paid.
        float stripDistance = 0.0f;
        if (EndGameController* wall = FindObjectOfType<EndGameController>())
            stripDistance =
                std::max(0.0f, player.transform()->position().z - wall->transform()->position().z);
        float cashMoney = 0.0f;
        for (EndGameCashController* pile : FindObjectsOfType<EndGameCashController>())
            cashMoney += pile->paid();
        _summary = {
            {"level", PersistData::Instance().CurrentLevel},
            {"scene", SceneManager::ActiveBuildIndex()},
            {"result", won ? "win" : "lose"},
            {"seconds", Rounded(Time::GameTime() - _startTime, 100.0)},
            {"finalCount", player.PlayerLevel},
            {"peakCount", _peakCount},
            {"finishMultiplier", Rounded(player.finishMultiplier(), 1000.0)},
            {"stripDistance", Rounded(stripDistance, 10.0)},
            {"cashMoney", Rounded(cashMoney, 100.0)},
            {"levelMoney", Rounded(level ? level->InGameMoney : 0.0f, 100.0)},
            // Where the pieces went, by cause; gates take none, so they report what they judged.
            {"pieces",
             {{"fromEnemies", LevelStats::Get(LevelStats::Cause::FromEnemies)},
              {"toEnemies", LevelStats::Get(LevelStats::Cause::ToEnemies)},
              {"toHazards", LevelStats::Get(LevelStats::Cause::ToHazards)},
              {"toBridges", LevelStats::Get(LevelStats::Cause::ToBridges)}}},
            {"gates",
             {{"passed", LevelStats::gates().passed},
              {"crashed", LevelStats::gates().crashed},
              {"costsMet", Rounded(LevelStats::gates().costsMet, 100.0)}}},
        };
        _framesSinceEnd = 0;
        ++_levelsFinished;
    }
    // Give the level's own end a moment, then go on as the level-end screen's buttons would: the
    // next level is picked and saved, or the level starts again.
    if (!_leaving && ++_framesSinceEnd >= FramesAfterEnd) {
        if (GameManager* game = GameManager::Instance()) {
            if (won)
                game->NextLevel();
            else
                game->RestartLevel();
        }
        _leaving = true;
    }
}

void AutoplayBot::ReportLeftLevel() {
    // The load asked for has happened and the new scene has saved: the money printed is the money kept.
    _leaving = false;
    PersistData& data = PersistData::Instance();
    _summary["money"] = Rounded(data.Money, 100.0);
    _summary["nextLevel"] = data.CurrentLevel;
    std::printf("%s\n", _summary.dump().c_str());
    std::fflush(stdout);
    _summary = nullptr;
    ++_levelsLeft;
    if (_levelsToPlay >= 0 && _levelsLeft >= _levelsToPlay) Application::Quit();
}
