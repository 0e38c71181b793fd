/*
 * Holds the runner's state machine and passes bus events, trigger contacts and calls from course
 * elements on to the movement, stack, effects and line drawing components beside it. Awake looks
 * those components up once and OnEnable connects the bus handlers; after that a handler changes
 * the state, forwards to a component, or both, and skips a component that is absent. The state is
 * a static that PlayerMovementController reads in its Update, so entering Run here is what sets
 * the runner moving.
 */
#include "player/PlayerController.h"

#include "core/Brevlon.h"
#include "core/EventManager.h"
#include "core/LevelStats.h"
#include "core/PersistData.h"
#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "player/LineDrawer.h"
#include "player/PlayerMovementController.h"
#include "player/PlayerStackController.h"
#include "player/PlayerVfxController.h"
#include "skills/SkillSettings.h"

#include <string>

using BrevlonStudio::Brevlon;
using States = PlayerController::PlayerStates;

// Equal states pass before the switch, so Dead to Dead is accepted although the Dead case returns
// false. Run to Hold is refused, because Hold can be entered only from OnFinishWall.
bool PlayerController::IsAllowedChange(PlayerStates from, PlayerStates to) {
    if (from == to) return true;
    switch (from) {
    case States::Idle:
        return to == States::Run;
    case States::Run:
        return to == States::OnSwing || to == States::Dead || to == States::OnFinishWall ||
               to == States::Finish;
    case States::OnSwing:
        return to == States::Run || to == States::Dead;
    case States::OnFinishWall:
        return to == States::Finish || to == States::Hold || to == States::Dead;
    case States::Hold:
        return to == States::OnFinishWall || to == States::Finish;
    case States::Dead:
    case States::Finish:
        return false;
    }
    // Reached only by a value outside the enum, since the cases above return for all seven states.
    return false;
}

const char* PlayerController::StateName(PlayerStates state) {
    switch (state) {
    case States::Idle:
        return "Idle";
    case States::Run:
        return "Run";
    case States::Dead:
        return "Dead";
    case States::OnFinishWall:
        return "OnFinishWall";
    case States::Finish:
        return "Finish";
    case States::OnSwing:
        return "OnSwing";
    case States::Hold:
        return "Hold";
    }
    return "?";
}

bool PlayerController::ChangeState(PlayerStates next) {
    // The check comes before the write, so a refused change leaves the state as it was and the log
    // can still name both ends.
    if (!IsAllowedChange(_playerState, next)) {
        Debug::LogError(std::string("PlayerController: refused runner state change ") +
                        StateName(_playerState) + " -> " + StateName(next));
        return false;
    }
    _playerState = next;
    return true;
}

void PlayerController::Awake() {
    _playerMovementController = GetComponent<PlayerMovementController>();
    _playerStackController = GetComponent<PlayerStackController>();
    _playerVfxController = GetComponent<PlayerVfxController>();
    _meshDraw = GetComponent<LineDrawer>();
    // Writes the static directly: it outlives the scene, and ChangeState would refuse a step such
    // as Dead to Idle.
    ResetState();
    LevelStats::Reset();
    PlayerLevel = 0;
}

// One table serves both OnEnable and OnDisable, so a handler added here is subscribed and
// unsubscribed alike. constinit requires it to be initialised at compile time, so it doesn't
// depend on the order of static initialisers.
constinit const EventBinding<PlayerController> PlayerController::_busBindings[] = {
    BindEvent<EventManager::OnGameStart, &PlayerController::StartGame>(),
    BindEvent<EventManager::ChangeSpeedOnRoads, &PlayerController::ChangeSpeedOnRoads>(),
    BindEvent<EventManager::OnEnterBridge, &PlayerController::StartDrawing>(),
    BindEvent<EventManager::OnExitBridge, &PlayerController::StopDrawing>(),
    BindEvent<EventManager::OnFinishWall, &PlayerController::OnFinish>(),
    BindEvent<EventManager::OnGameWin, &PlayerController::WinGame>(),
    BindEvent<EventManager::OnUseSkill, &PlayerController::UseSkill>(),
};

void PlayerController::OnEnable() {
    SubscribeAll(this, _busBindings);
}

void PlayerController::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void PlayerController::StartGame() {
    int level = PersistData::Instance().CurrentLevel;
    // Level 7 gives the key "7_LevelStart", so the flag is kept apart for each level number.
    std::string key = std::to_string(level) + "_LevelStart";
    // A level's start is reported once per level number, however often it is restarted.
    if (PlayerPrefs::GetInt(key, 0) != 1) {
        PlayerPrefs::SetInt(key, 1);
        Services::Analytics().LevelStarted(level);
    }
    // Stands outside the check above, so replaying a level that was already reported still starts
    // the run.
    ChangeState(PlayerStates::Run);
}

void PlayerController::UseSkill(const SkillSettings& skillSettings) {
    switch (skillSettings.SkillType) {
    case SkillSettings::SkillTypes::EndGameContinueBonusStack:
        // Movement goes back to its start speed, while the stack takes new reference values for
        // shrinking on the strip.
        if (auto* movement = _playerMovementController.Get()) movement->ContinueSkill();
        if (auto* stack = _playerStackController.Get()) stack->ContinueSkillUse();
        break;
    case SkillSettings::SkillTypes::EndGameJump:
        StopNStartMoveAfterDelay(0.85f);
        break;
    default:
        break;
    }
}

void PlayerController::StopNStartMoveAfterDelay(float duration) {
    PlayerMovementController* movement = _playerMovementController.Get();
    if (!movement) return;
    float remembered = movement->_speed;
    movement->_speed = 0.0f;
    // The routine outlives this call, so it holds a Ref and looks the component up again instead
    // of keeping a raw pointer.
    Ref<PlayerMovementController> ref = movement;
    StartRoutine(Brevlon::WaitAndAction(duration, [ref, remembered] {
        if (auto* m = ref.Get()) m->_speed = remembered;
    }));
}

void PlayerController::UseKnifeSkill() {
    PlayerMovementController* movement = _playerMovementController.Get();
    float remembered = movement ? movement->_speed : 0.0f;
    if (movement) movement->_speed = 0.0f;
    Ref<PlayerMovementController> ref = movement;
    if (auto* vfx = _playerVfxController.Get()) {
        // The speed comes back through this callback rather than after a fixed time; the
        // callback's bool argument is ignored.
        vfx->UseKnife([ref, remembered](bool) {
            if (auto* m = ref.Get()) m->_speed = remembered;
        });
    }
    EventManager::OnKnifeSkillUse.Invoke();
}

void PlayerController::OnFinish() {
    // Reported before EndGameThings, which can end the level on the spot when the stack holder is
    // empty.
    Services::Analytics().CustomEvent("LevelEndStackCount", PersistData::Instance().CurrentLevel,
                                      {{"StackCount", static_cast<int64_t>(PlayerLevel)}});
    if (auto* stack = _playerStackController.Get()) stack->EndGameThings();
}

void PlayerController::WinGame() {
    EventManager::OnGetFinishMoney.Invoke(_finishMultiplier);
    ChangeState(PlayerStates::Finish);
}

void PlayerController::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (go->layer() == _finishGroundLayer) {
        // Moving the object to another layer keeps a second contact with it from raising the
        // multiplier again.
        go->SetLayer(GameLayers::Default);
        // The multiplier starts at 0.9, so the first ground piece gives 1.0 and the third 1.2.
        _finishMultiplier += 0.1f;
    }
    if (go->layer() == _finishEndLayer) {
        go->SetLayer(GameLayers::Default);
        EventManager::OnGameWin.Invoke();
        // If WinGame has already set Finish in answer to the event, this is the permitted change
        // to the same state.
        ChangeState(PlayerStates::Finish);
    }
}

void PlayerController::CheckMerge(Transform* enemyStackHolder, bool isWin) {
    if (isWin) {
        if (auto* stack = _playerStackController.Get()) stack->GetEnemy(enemyStackHolder);
        EventManager::OnReScaleCollectable.Invoke();
        Haptics::Play(Haptics::Kind::MediumImpact);
    } else {
        // With a count of 2 the runner is left at 0 and lives on; with 1 the result is -1, and
        // TakeDamageEnemy fires OnGameLose and sets Dead. The false makes lost shells tumble off
        // instead of shrinking in place.
        if (auto* stack = _playerStackController.Get()) stack->TakeDamageEnemy(2, false);
        EventManager::OnReScaleCollectable.Invoke();
        Haptics::Play(Haptics::Kind::HeavyImpact);
    }
}

void PlayerController::GetEndGameColorList() {
    // Accepted from Run and from Hold; from Idle, OnSwing, Dead or Finish it is refused and
    // logged.
    ChangeState(PlayerStates::OnFinishWall);
}

void PlayerController::StartFollowSpline(SplineComputer* path) {
    if (auto* movement = _playerMovementController.Get()) movement->StartFollowSpline(path);
}

void PlayerController::JumpOnBumber() {
    if (auto* movement = _playerMovementController.Get()) movement->JumpOnBumper();
}

// The last argument isn't needed here. PlayerMovementController hears the same event itself for
// its ramp handling, so this forwards just the speed part.
void PlayerController::ChangeSpeedOnRoads(float speedMultiplier, bool isEndRoadTrigger, float) {
    if (auto* movement = _playerMovementController.Get())
        movement->ChangeSpeedOnRoads(speedMultiplier, isEndRoadTrigger);
}

void PlayerController::StartDrawing(float yOffset) {
    // The goal is fixed on entry: from y = 1 with an offset of 3 the runner rises evenly to 4 over
    // 4.3 seconds.
    Tweens::MoveY(transform(), transform()->position().y + yOffset, 4.3f).SetEase(Ease::Linear);
    IsOnBridge = true;
    if (auto* vfx = _playerVfxController.Get()) vfx->DisableTrail(false);
}

void PlayerController::StopDrawing() {
    // A bridge left before the 4.3 seconds are over still has its rise running, which would go on
    // lifting the runner.
    Tweens::Kill(transform());
    IsOnBridge = false;
    if (auto* draw = _meshDraw.Get()) draw->StopDrawing();
    if (auto* vfx = _playerVfxController.Get()) vfx->DisableTrail(true);
}
