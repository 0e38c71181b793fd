#pragma once
// Moves the runner every frame: forward along +z on the ground, sideways by the drag within the road
// and its dividers, tilting the body, trailing the stack behind it; and the special moves course
// elements ask for (spline paths, jumps, bumper hops, bounces, speed roads).
#include "core/GameEvent.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/ProcessReset.h"
#include "platform/tween/Tween.h"
#include "player/PlayerSettings.h"

class PlayerVfxController;
class SplineComputer;
class SplineFollower;
class SwerveInputSystem;
class Transform;
class Collider;

class PlayerMovementController : public Behaviour {
public:
    enum class ParavaneSides { None = 0, Left = 1, Right = 2 };

    // Which side of a central road divider the runner is on (None: no divider).
    static inline ParavaneSides ParavaneSide = ParavaneSides::None;
    static inline const bool _paravaneResetHook =
        ProcessReset::Register(ProcessReset::Phase::State, "PlayerMovementController::ParavaneSide",
                               [] { ParavaneSide = ParavaneSides::None; });

    // Scene-set tuning and parts.
    PlayerSettings _playerSettings;
    float _rotationAngle = 18.0f;
    Ref<Transform> _skinHolder;
    float _skinRotateSpeed = 90.0f;
    Ref<Transform> _holderTransform;
    Ref<Transform> _stackHolder;
    Ref<Transform> _mainMesh;
    // The runner's own trigger volume, switched off during the end-game long jump.
    Ref<Collider> _triggerVolume;

    // Current forward speed in world units per second (negative during a bounce). Others set it directly.
    float _speed = 0.0f;
    bool IsOnSplineSwerve = false;
    bool IsJumping = false;

    void StartFollowSpline(SplineComputer* path);
    void StopFollowSpline(double endPercent);
    void Jump(const Vector3& jumpOffset);
    void JumpOnBumper();
    void BounceBackGate(float damageAmount);
    void ChangeSpeedOnRoads(float speedMultiplier, bool isEndRoadTrigger);
    void OnRampLerpMovement(float speedMultiplier, bool isNotEnter, float camOffset);
    void ContinueSkill();
    void ClampEndGameWidthSkill();

    // The per-frame steps, in the order Update runs them.
    void StackLerpMovement();
    void FollowMovement();
    void SwerveMovement();
    void ClampPosition();
    bool CanRotate();
    void RotationMovement();
    void ResetRotation();

    float startSpeed() const { return _startSpeed; }
    float maxSwerveAmount() const { return _maxSwerveAmount; }
    bool canSwerve() const { return _canSwerve; }
    bool canFollow() const { return _canFollow; }
    bool isOnRamp() const { return _isOnRamp; }
    bool fakeIsOnRamp() const { return _fakeIsOnRamp; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    // The bus events this component hears while enabled.
    static const EventBinding<PlayerMovementController> _busBindings[];
    float MoveFactorX() const;

    Ref<SwerveInputSystem> _swerveInputSystem;
    Ref<SplineFollower> _splineFollower;
    Ref<PlayerVfxController> _vfxController;
    bool _canSwerve = true;
    bool _canFollow = true;
    float _startSpeed = 0.0f;
    Tween _speedTween;
    float _maxSwerveAmount = 0.0f;
    float _startYPosSplineFollowStart = 0.0f;
    float _lastYPos = 0.0f;
    float _shellLerpSpeed = 25.0f;
    bool _isOnRamp = false;
    bool _fakeIsOnRamp = false;
    Ref<Transform> _jumpCarrier;
};
