#pragma once
// The runner's state machine and stack count, and the glue between the runner's components and the
// event bus. One runner per scene, so the state is a static every course element reads.
#include "platform/Component.h"
#include "platform/Object.h"

class PlayerMovementController;
class PlayerStackController;
class PlayerVfxController;
class SkillSettings;
class SplineComputer;
class Transform;

class PlayerController : public Behaviour {
public:
    enum class PlayerStates { Idle = 0, Run = 1, Dead = 2, OnFinishWall = 3, Finish = 4, OnSwing = 5, Hold = 6 };

    static inline PlayerStates PlayerState = PlayerStates::Idle;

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
    Ref<PlayerMovementController> _playerMovementController;
    Ref<PlayerStackController> _playerStackController;
    Ref<PlayerVfxController> _playerVfxController;
    float _finishMultiplier = 0.9f;
    static constexpr int _finishGroundLayer = 17;
    static constexpr int _finishEndLayer = 18;
};
