#pragma once
// The runner's state machine and stack count, and the glue between the runner's components and the
// event bus. One runner per scene, so the state is a static every course element reads.
#include "core/GameEvent.h"
#include "core/GameLayers.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ProcessReset.h"

class LineDrawer;
class PlayerMovementController;
class PlayerStackController;
class PlayerVfxController;
class SkillSettings;
class SplineComputer;
class Transform;

class PlayerController : public Behaviour {
public:
    enum class PlayerStates {
        Idle = 0,
        Run = 1,
        Dead = 2,
        OnFinishWall = 3,
        Finish = 4,
        OnSwing = 5,
        Hold = 6
    };

private:
    static inline PlayerStates _playerState = PlayerStates::Idle;
    // Back to Idle, whatever the last level left: a new controller and a process reset do this.
    static void ResetState() { _playerState = PlayerStates::Idle; }
    static inline const bool _stateResetHook =
        ProcessReset::Register(ProcessReset::Phase::State, "PlayerController::PlayerState", &ResetState);

public:
    // The runner state, read-only: every change goes through ChangeState.
    static inline const PlayerStates& PlayerState = _playerState;

    // The one writer of PlayerState. Allowed changes, and who makes them:
    //
    //   Idle         -> Run           the first tap of the level (OnGameStart)
    //   Run          -> OnSwing       a swing takes the runner
    //   OnSwing      -> Run           the swing lets it go
    //   Run          -> Dead          a hit takes the stack count below zero
    //   OnSwing      -> Dead          the same hit while a swing carries the runner
    //   Run          -> OnFinishWall  the finish wall: the end-game strip starts
    //   Run          -> Finish        the finish end of a course without an end-game strip
    //   OnFinishWall -> Finish        the finish end, the last cash pile, or the stack used up (no offer due)
    //   OnFinishWall -> Hold          the stack used up on the strip with a continue offer due
    //   OnFinishWall -> Dead          a hit on the strip takes the stack count below zero
    //   Hold         -> OnFinishWall  the continue is taken: the strip run goes on
    //   Hold         -> Finish        the continue is declined, or the level is won anyway
    //
    // Setting the state it already has is a no-op and allowed. Anything else is a fault in the caller: it
    // is logged as an error and refused (the state stays, false is returned). Dead and Finish end the level;
    // only a new controller (the next scene load) puts the runner back to Idle.
    static bool ChangeState(PlayerStates next);
    static bool IsAllowedChange(PlayerStates from, PlayerStates to);
    static const char* StateName(PlayerStates state);

    // True while the runner is on a bridge: the line drawing draws only then.
    bool IsOnBridge = false;
    // The stack count that decides fights, gates and the end-game strip.
    int PlayerLevel = 0;

    // Hands the runner to a gate's path.
    void StartFollowSpline(SplineComputer* path);
    // A small hop of the body (bumpers).
    void JumpOnBumber();
    // After a fight with an enemy runner: takes its pieces when won, loses two when lost.
    void CheckMerge(Transform* enemyStackHolder, bool isWin);
    // The finish wall: the runner enters the end-game strip.
    void GetEndGameColorList();
    void UseKnifeSkill();
    // Stops the runner and restores its speed after duration seconds.
    void StopNStartMoveAfterDelay(float duration);

    // Bus handlers.
    void StartGame();
    void ChangeSpeedOnRoads(float speedMultiplier, bool isEndRoadTrigger, float camOffset);
    void StartDrawing(float yOffset);
    void StopDrawing();
    void OnFinish();
    void WinGame();
    void UseSkill(const SkillSettings& skillSettings);

    float finishMultiplier() const { return _finishMultiplier; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    // The bus events this component hears while enabled.
    static const EventBinding<PlayerController> _busBindings[];
    Ref<PlayerMovementController> _playerMovementController;
    Ref<PlayerStackController> _playerStackController;
    Ref<PlayerVfxController> _playerVfxController;
    Ref<LineDrawer> _meshDraw;
    float _finishMultiplier = 0.9f;
    static constexpr int _finishGroundLayer = GameLayers::FinishGround;
    static constexpr int _finishEndLayer = GameLayers::FinishEnd;
};
