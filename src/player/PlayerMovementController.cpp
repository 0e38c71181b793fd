/*
 * Moves the runner by adding up small steps in Update: the stack trails first, then come the
 * forward step, the drag sideways, the clamp to the road and the tilt. Those steps after the stack
 * run only in Run and OnFinishWall, and _canFollow and _canSwerve switch them off while a spline
 * path carries the runner. Speed roads, bounces and skills all act through _speed, which
 * FollowMovement turns into distance. Jumps and paths work through tweens and callbacks that run
 * between frames, so they set flags to keep the per-frame steps from writing the same position.
 */
#include "player/PlayerMovementController.h"

#include <cmath>
#include <limits>

#include "core/Brevlon.h"
#include "core/EventManager.h"
#include "core/RemoteController.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/PlayerVfxController.h"
#include "player/SwerveInputSystem.h"
#include "skills/SkillState.h"

using BrevlonStudio::Brevlon;

using States = PlayerController::PlayerStates;

void PlayerMovementController::Awake() {
    _swerveInputSystem = FindObjectOfType<SwerveInputSystem>();
    _splineFollower = GetComponent<SplineFollower>();
    if (auto* follower = _splineFollower.Get()) follower->SetFollow(false);
    _vfxController = GetComponent<PlayerVfxController>();
    // A working copy, so that ClampEndGameWidthSkill can narrow the road without touching the
    // settings.
    _maxSwerveAmount = _playerSettings.MaxSwerveAmount();
    // Starts the height comparison in StackLerpMovement from the real height; otherwise the first
    // frame could look like a large rise or fall.
    _lastYPos = transform()->position().y;
    // A level left while beside a divider must not clamp the next level's runner.
    ParavaneSide = ParavaneSides::None;
}

constinit const EventBinding<PlayerMovementController> PlayerMovementController::_busBindings[] = {
    BindEvent<EventManager::ChangeSpeedOnRoads, &PlayerMovementController::OnRampLerpMovement>(),
};

void PlayerMovementController::OnEnable() {
    SubscribeAll(this, _busBindings);
}

void PlayerMovementController::OnDisable() {
    UnsubscribeAll(this, _busBindings);
}

void PlayerMovementController::Start() {
    // Kept apart from _speed as the value that end-of-road triggers, bounces and the continue
    // skill return to.
    _startSpeed = RemoteController::Values().PlayerRemoteSpeed;
    _speed = _startSpeed;
}

float PlayerMovementController::MoveFactorX() const {
    const SwerveInputSystem* input = _swerveInputSystem.Get();
    return input ? input->MoveFactorX() : 0.0f;
}

void PlayerMovementController::Update() {
    float dt = Time::DeltaTime();
    // Runs in any state and before this frame's movement, so the height change it sees is what
    // happened since the previous Update.
    StackLerpMovement();
    States state = PlayerController::PlayerState;
    if (state == States::Run || state == States::OnFinishWall) {
        if (_canFollow) FollowMovement();
        if (_canSwerve) {
            SwerveMovement();
            ClampPosition();
            // CanRotate also straightens the body when it returns false, so calling it is part of
            // the movement and not just a test.
            if (CanRotate()) RotationMovement();
        }
        if (Transform* skin = _skinHolder.Get()) skin->Rotate(Vector3(0.0f, 0.0f, _skinRotateSpeed * dt));
        // On the strip the runner gains 2 units per second each second: from 8 it reaches the
        // limit of 20 after 6 seconds. The lower bound also lifts a negative bounce speed to 0.
        if (state == States::OnFinishWall) _speed = Mathf::Clamp(_speed + 2.0f * dt, 0.0f, 20.0f);
    }
    // Not tied to the runner state. The drag shifts the follower's offset from the path instead of
    // the transform, within 2.75 to either side.
    if (IsOnSplineSwerve) {
        if (SplineFollower* follower = _splineFollower.Get()) {
            Vector2 offset = follower->motionOffset();
            offset.x = Mathf::Clamp(offset.x + dt * _playerSettings.SwerveSpeed() * MoveFactorX(), -2.75f, 2.75f);
            follower->SetMotionOffset(offset);
        }
    }
}

void PlayerMovementController::FollowMovement() {
    Transform* t = transform();
    float dt = Time::DeltaTime();
    // During a jump the carrier in Jump dictates the height, so the runner must not be drawn down
    // to the ground.
    if (!IsJumping) {
        RaycastHit hit;
        // The ray starts one unit above the runner, so ground level with its origin or slightly
        // higher is still hit.
        if (Physics::Raycast(t->position() + Vec3::up, Vec3::down, 200.0f, LayerMask::GetMask("UI"), &hit)) {
            Quaternion ground = Mathf::FromToRotation(Vec3::up, hit.normal);
            t->SetRotation(Mathf::RotateTowards(t->rotation(), ground, 0.35f));
            Vector3 p = t->position();
            // Closes part of the gap per frame: 0.3 of it at dt = 0.02. The clamp keeps a long
            // frame from overshooting the ground.
            p.y = Mathf::Lerp(p.y, hit.point.y, Mathf::Clamp01(dt * 15.0f));
            t->SetPosition(p);
        }
    }
    t->Translate(Vec3::forward * (_speed * dt), true);
}

void PlayerMovementController::SwerveMovement() {
    // With the default swerve speed of 0.55, a factor of 10 and dt = 0.02 the runner shifts by
    // 0.11 units.
    transform()->Translate(Vec3::right * (Time::DeltaTime() * _playerSettings.SwerveSpeed() * MoveFactorX()), true);
}

void PlayerMovementController::ClampPosition() {
    Transform* t = transform();
    Vector3 p = t->position();
    switch (ParavaneSide) {
    case ParavaneSides::Left:
        // Keeps half a unit clear of the divider at x = 0: on the left side a runner at 0.2 is put
        // at -0.5.
        p.x = Mathf::Clamp(p.x, -_maxSwerveAmount, -0.5f);
        break;
    case ParavaneSides::Right:
        p.x = Mathf::Clamp(p.x, 0.5f, _maxSwerveAmount);
        break;
    case ParavaneSides::None:
        p.x = Mathf::Clamp(p.x, -_maxSwerveAmount, _maxSwerveAmount);
        break;
    }
    t->SetPosition(p);
}

// Allows a lean only for a drag factor beyond 3.5 with room left at the side. With the button up
// and no lean allowed, both ResetRotation calls run and the body straightens by two steps in that
// frame.
bool PlayerMovementController::CanRotate() {
    if (!Input::GetMouseButton(0)) ResetRotation();
    float factor = MoveFactorX();
    // Strictly inside the side limit, by at least the smallest positive float.
    if (std::fabs(factor) > 3.5f && _playerSettings.MaxSwerveAmount() - std::fabs(transform()->localPosition().x) >=
                                        std::numeric_limits<float>::denorm_min())
        return true;
    ResetRotation();
    return false;
}

void PlayerMovementController::RotationMovement() {
    Transform* holder = _holderTransform.Get();
    if (!holder) return;
    float factor = MoveFactorX();
    Quaternion lean = Mathf::Euler(-5.0f, 0.0f, -Mathf::Sign(factor) * _rotationAngle);
    // A stronger drag leans the body faster, not further: the angle stays at _rotationAngle. A
    // factor of 10 at dt = 0.02 and rotation speed 0.35 gives a blend of 0.07.
    float blend = std::fabs(factor * Time::DeltaTime() * _playerSettings.RotationSpeed());
    holder->SetLocalRotation(Mathf::Lerp(holder->localRotation(), lean, blend));
}

void PlayerMovementController::ResetRotation() {
    Transform* holder = _holderTransform.Get();
    if (!holder) return;
    holder->SetLocalRotation(
        Mathf::Lerp(holder->localRotation(), Mathf::Euler(-5.0f, 0.0f, 0.0f), Time::FixedDeltaTime() * 4.0f));
}

// Bobs the main mesh against the height change, then draws the stack's pieces towards it from the
// inside out. _shellLerpSpeed is a divisor that grows along the loop, so outer pieces lag further
// behind.
void PlayerMovementController::StackLerpMovement() {
    float dt = Time::DeltaTime();
    float y = transform()->position().y;
    float delta = std::fabs(y - _lastYPos);
    Transform* stack = _stackHolder.Get();
    int n = stack ? stack->childCount() : 0;
    float nf = static_cast<float>(n);

    float bob = 0.0f;
    float follow = 4.0f;
    // Falling pushes the mesh up and rising pushes it down, more so for a tall stack. With 20
    // pieces and a change of 0.1, a fall gives 0.4 and a rise -0.57, which is clamped to -0.5.
    if (y < _lastYPos) {
        float most = 2.0f;
        follow = 1.0f;
        if (_isOnRamp && _fakeIsOnRamp) {
            most = 0.45f;
        } else if (_isOnRamp) {
            most = 0.0f;
            follow = 3.0f;
        }
        bob = Mathf::Clamp(delta * nf / 5.0f, 0.0f, most);
    } else if (y > _lastYPos) {
        bob = Mathf::Clamp(delta * nf / -3.5f, -0.5f, 0.0f);
    }
    // A follow of 0 makes the blend below 0, so on a spline path the pieces hold their places
    // while the mesh settles to the centre.
    if (!_canSwerve) {
        bob = 0.0f;
        follow = 0.0f;
    }

    Transform* mainMesh = _mainMesh.Get();
    if (mainMesh)
        mainMesh->SetLocalPosition(
            Mathf::Lerp(mainMesh->localPosition(), Vector3(0.0f, bob, 0.0f), Mathf::Clamp01(dt * 10.0f)));

    float k = _isOnRamp ? 50.0f : 200.0f;
    if (stack && mainMesh && n >= 2) {
        Vector3 goal = mainMesh->localPosition();
        for (int i = 0; i < n; ++i) {
            Transform* child = stack->GetChild(i);
            bool last = i == n - 1;
            // A piece growing in or shrinking out keeps its place.
            if (child->localScale().y != 1.0f) {
                // Pieces after one that is changing size start again from a small lag.
                _shellLerpSpeed = 1.0f;
                continue;
            }
            if (_fakeIsOnRamp) {
                // For 36 pieces the limit is index 32; those beyond it lag more, and the last one
                // gets 500 on top, so it hardly moves.
                if (static_cast<float>(i) <= nf / 1.125f) {
                    _shellLerpSpeed += n > 50 ? 1.0f : 10.0f;
                } else {
                    _shellLerpSpeed += n > 50 ? 5.0f : 15.0f;
                    if (last) _shellLerpSpeed += 500.0f;
                }
            } else if (i != 0 && std::fmod(static_cast<float>(i), nf / 10.0f) == 0.0f) {
                // Adds a larger step at each tenth of the stack: with 20 pieces at indices 2, 4, 6
                // and so on. The innermost piece adds nothing.
                _shellLerpSpeed += 10.0f;
            } else if (i != 0) {
                _shellLerpSpeed += _isOnRamp ? 5.0f : 2.0f;
            }
            // On flat ground at dt = 0.02 the numerator is 200 * 4 * 0.02 = 16. In a stack of 20
            // the divisor is 1 at index 0, which snaps to the goal, and 25 at index 4, which
            // closes 0.64 of its gap.
            float blend = Mathf::Clamp01(k * (follow * dt) / _shellLerpSpeed);
            child->SetLocalPosition(Mathf::Lerp(child->localPosition(), goal, blend));
            // The divisor is a field and would carry its sum into the next frame, slowing the
            // stack more and more.
            if (last) _shellLerpSpeed = 1.0f;
        }
    }
    _lastYPos = y;
}

void PlayerMovementController::ChangeSpeedOnRoads(float speedMultiplier, bool isEndRoadTrigger) {
    // The end trigger goes back to the start speed instead of undoing the multiplier, so several
    // road changes in a row leave nothing behind. Otherwise a speed of 8 with a multiplier of 1.5
    // heads for 12 within a second.
    float target = isEndRoadTrigger ? _startSpeed : _speed * speedMultiplier;
    Tweens::To(
        this, [this] { return _speed; }, [this](float v) { _speed = v; }, target, 1.0f);
}

void PlayerMovementController::OnRampLerpMovement(float, bool isNotEnter, float) {
    // Both flags rise on entry, but _fakeIsOnRamp drops after 2.7 seconds while _isOnRamp lasts
    // until the exit event. StackLerpMovement uses the pair to treat the first stretch of a ramp
    // differently.
    _isOnRamp = _fakeIsOnRamp = !isNotEnter;
    if (!isNotEnter) StartRoutine(Brevlon::WaitAndAction(2.7f, [this] { _fakeIsOnRamp = false; }));
}

void PlayerMovementController::ContinueSkill() { _speed = _startSpeed; }
// Takes effect at the next ClampPosition: 2.75 becomes 0.6875.
void PlayerMovementController::ClampEndGameWidthSkill() { _maxSwerveAmount *= 0.25f; }

void PlayerMovementController::StartFollowSpline(SplineComputer* path) {
    // Two points are the least that works: the runner moves to the first and turns towards the
    // second.
    if (!path || path->pointCount() < 2) return;
    Transform* t = transform();
    Vector3 p0 = path->GetPoint(0);
    Vector3 p1 = path->GetPoint(1);
    // Cleared before the tween starts, so forward movement and clamping don't fight it;
    // StopFollowSpline sets both again.
    _canSwerve = _canFollow = false;
    Tweens::Kill(t);
    _startYPosSplineFollowStart = t->position().y;

    // The path may be gone when the 0.25 second approach ends, so the callback checks it again.
    Ref<SplineComputer> pathRef = path;
    Tweens::Move(t, p0, 0.25f).SetEase(Ease::Linear).OnComplete([this, pathRef] {
        SplineComputer* spline = pathRef.Get();
        SplineFollower* follower = _splineFollower.Get();
        if (!spline || !follower) return;
        follower->SetSpline(spline);
        // A runner stopped or thrown back when it got onto the path still rides it to its end.
        follower->SetFollowSpeed(_speed > 0.0f ? _speed : _startSpeed);
        follower->RebuildImmediate();
        follower->SetFollow(true);
        follower->SetOnEndReached([this](double end) { StopFollowSpline(end); });
        float edge = 0.0f;
        if (const auto* road = spline->GetComponent<SplineMesh>(); road && road->channelCount() > 0)
            edge = road->GetChannel(0).MaxOffset().x;
        if (auto* vfx = _vfxController.Get()) vfx->SetParticlePositions(edge);
    });
    Tweens::LookAtY(t, p1, 0.25f).SetEase(Ease::Linear);
}

void PlayerMovementController::StopFollowSpline(double) {
    Transform* t = transform();
    if (Transform* holder = _holderTransform.Get()) Tweens::RotateLocal(holder, QuaternionIdentity(), 0.25f);
    Tweens::Rotate(t, QuaternionIdentity(), 0.25f);
    // The follower must let go before the flags below give the transform back to the per-frame
    // steps.
    if (auto* follower = _splineFollower.Get()) follower->SetFollow(false);
    _canSwerve = _canFollow = true;
    if (auto* vfx = _vfxController.Get()) vfx->EndRoof();
    // Copied now, so that entering another path during the wait doesn't change the height this one
    // returns to.
    float height = _startYPosSplineFollowStart;
    StartRoutine(Brevlon::WaitAndAction(0.15f, [this, height] {
        Transform* me = transform();
        Tweens::MoveY(me, height, 0.2f).OnComplete([me, height] { Brevlon::SetY_Pos(me, height); });
    }));
}

void PlayerMovementController::Jump(const Vector3& jumpOffset) {
    Transform* t = transform();
    Vector3 q = t->position();
    // An empty object makes the jump and the runner copies just its y and z. Its own x is left
    // alone, so the player can still steer in the air.
    GameObject* carrier = GameObject::New("JumpCarrier");
    carrier->transform()->SetPosition(q);
    IsJumping = true;

    bool longJump = SkillState::ActiveSkill == SkillState::ActiveSkills::OnEndGameJumpSkill;
    float targetHeight = q.y + jumpOffset.y;
    // A jump to a lower place gets the higher arc, 8 instead of 4.
    float power = jumpOffset.y < 0.0f ? 8.0f : 4.0f;
    float duration = 1.0f;
    if (longJump) {
        // The long jump ignores the height offset and lands at the height it left from.
        targetHeight = q.y;
        power = 15.0f;
        duration = 2.0f;
        if (Collider* volume = _triggerVolume.Get()) volume->SetEnabled(false);
    }
    Ref<GameObject> carrierRef = carrier;
    Vector3 end(q.x + jumpOffset.x, targetHeight, q.z + jumpOffset.z);
    Tweens::Jump(carrier->transform(), end, power, 1, duration)
        .SetEase(Ease::Linear)
        .OnUpdate([this, carrierRef] {
            GameObject* c = carrierRef.Get();
            if (!c) return;
            Vector3 p = transform()->position();
            Vector3 cp = c->transform()->position();
            transform()->SetPosition(Vector3(p.x, cp.y, cp.z));
        })
        .OnComplete([this, carrierRef, longJump] {
            // Uses the captured flag, not the current skill, so the volume is switched on again
            // even if the skill has changed during the jump.
            if (longJump)
                if (Collider* volume = _triggerVolume.Get()) volume->SetEnabled(true);
            IsJumping = false;
            // The carrier has done its job.
            if (GameObject* c = carrierRef.Get()) Destroy(c);
        });
}

void PlayerMovementController::JumpOnBumper() {
    Transform* holder = _holderTransform.Get();
    if (!holder || holder->childCount() == 0) return;
    Transform* body = holder->GetChild(0);
    // Moves the body inside its holder and back to the same local spot, so the runner's own
    // position isn't touched.
    Tweens::JumpLocal(body, body->localPosition(), 0.15f, 1, 0.15f);
}

void PlayerMovementController::BounceBackGate(float damageAmount) {
    float s = _startSpeed;
    // A speed of 8 with an amount of 0.5 turns into -4, climbs to 1 within a second and then to
    // the start speed within another.
    _speed = -(_speed * damageAmount);
    // An earlier bounce may still be recovering, and its tween would write _speed as well.
    _speedTween.Kill();
    _speedTween = Tweens::To(
                      this, [this] { return _speed; }, [this](float v) { _speed = v; }, 1.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete([this, s] {
                          // Stored in the same handle, so a new bounce can also stop this second
                          // half.
                          _speedTween = Tweens::To(
                                            this, [this] { return _speed; }, [this](float v) { _speed = v; }, s, 1.0f)
                                            .SetEase(Ease::Linear);
                      });
}
