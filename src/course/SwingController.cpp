/*
 * Carries the runner through a chain of tweens: a contact parents it to the swing and starts a
 * jump onto the seat, the end of the jump calls Ride, the end of the ride calls Release, and the
 * landing clears _isHit. While that flag is set, Update tilts the swing from the drag input, and
 * the runner follows as its child. The callbacks hold a Ref and look the swing up again before
 * using it, because they run long after the method that made them has returned.
 */
#include "course/SwingController.h"

#include "core/EventManager.h"
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "player/PlayerVfxController.h"
#include "player/SwerveInputSystem.h"

using States = PlayerController::PlayerStates;

namespace {
constexpr int GrowthShape = 1;
constexpr float RideLength = 28.0f;
constexpr float RideSpeed = 9.0f;
constexpr float LandingAhead = 5.0f;
} // namespace

void SwingController::OnContact(Collider& other) {
    // The flag keeps further contacts during the ride from starting a second chain of tweens.
    if (_isHit || other.gameObject()->layer() != _playerLayer) return;
    PlayerController* player = other.GetComponentInParent<PlayerController>();
    if (!player) return;
    Transform* runner = player->transform();
    // Read before the runner is parented and moved, because Release lands it at this height.
    _playerCachedY = runner->position().y;
    _swerveInputSystem = FindObjectOfType<SwerveInputSystem>();
    _playerController = player;
    PlayerVfxController* vfx = player->GetComponent<PlayerVfxController>();
    _playerVfxController = vfx;

    // The seat grows to the runner's top shell.
    const SkinnedMeshRenderer* own = GetComponentInChildren<SkinnedMeshRenderer>();
    float start = own ? own->GetBlendShapeWeight(GrowthShape) : 0.0f;
    // The target starts out equal to the start weight, so with an empty stack the tween leaves the
    // weight at that value.
    float target = start;
    if (auto* stack = player->GetComponent<PlayerStackController>())
        if (Transform* holder = stack->StackHolder.Get(); holder && holder->childCount() > 0)
            if (auto* top = holder->GetChild(holder->childCount() - 1)
                                ->GetComponentInChildren<SkinnedMeshRenderer>(true))
                target = top->GetBlendShapeWeight(GrowthShape);
    if (SkinnedMeshRenderer* seat = _swingSkinMesh.Get()) {
        Ref<SkinnedMeshRenderer> seatRef = seat;
        Tweens::To(
            seat, [start] { return start; },
            [seatRef](float v) {
                if (SkinnedMeshRenderer* s = seatRef.Get()) s->SetBlendShapeWeight(GrowthShape, v);
            },
            target, 0.5f);
    }

    if (vfx)
        if (TrailRenderer* trail = vfx->_trailRenderer.Get()) trail->SetEmitting(false);
    EventManager::OnBackCameraStatus.Invoke(true);
    // Keeps the world pose while changing parent, so the runner doesn't jump; the tweens below
    // then work in the swing's local space.
    runner->SetParent(transform(), true);
    Tweens::RotateLocal(runner, Vector3(-85.0f, 0.0f, 0.0f), 0.5f);
    if (Transform* body = runner->GetChild(0)) body->SetLocalEulerAngles(Vector3(-5.0f, 0.0f, 0.0f));
    Ref<SwingController> self = this;
    Tweens::JumpLocal(runner, Vector3(0.0f, -4.28f, 2.5f), 1.0f, 1, 0.5f)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (SwingController* swing = self.Get()) swing->Ride();
        });

    _isHit = true;
    gameObject()->SetLayer(GameLayers::Default);
    PlayerController::ChangeState(States::OnSwing);
}

void SwingController::Ride() {
    Ref<SwingController> self = this;
    // With a speed-based tween the last argument is units per second, so 28 units at 9 take about
    // 3.1 s.
    Tweens::MoveZ(transform(), transform()->position().z + RideLength, RideSpeed)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (SwingController* swing = self.Get()) swing->Release();
        });
}

void SwingController::Release() {
    const States state = PlayerController::PlayerState;
    // Leaves before the runner is detached, so it stays the swing's child and _isHit stays set.
    if (state == States::Dead || state == States::Finish) return;
    PlayerController* player = _playerController.Get();
    if (!player) return;
    Transform* runner = player->transform();
    // Detached first, because the rotation and the jump below are given in world space.
    runner->SetParent(nullptr, true);
    if (PlayerVfxController* vfx = _playerVfxController.Get()) vfx->DisableTrail(true);
    EventManager::OnBackCameraStatus.Invoke(false);
    PlayerController::ChangeState(States::Run);
    Tweens::Rotate(runner, Vector3(0.0f), 0.5f);
    // The runner keeps its sideways position. A swing that started at z = 10 ends its ride at 38,
    // so the landing is at 43.
    Vector3 landing(runner->position().x, _playerCachedY, transform()->position().z + LandingAhead);
    Ref<SwingController> self = this;
    // The flag falls only on landing, so the swing can still be tilted during this last half
    // second.
    Tweens::Jump(runner, landing, 1.0f, 1, 0.5f).SetEase(Ease::Linear).OnComplete([self] {
        if (SwingController* swing = self.Get()) swing->_isHit = false;
    });
}

void SwingController::Update() {
    if (!_isHit) return;
    const SwerveInputSystem* input = _swerveInputSystem.Get();
    const float factor = input ? input->MoveFactorX() : 0.0f;
    Transform* t = transform();
    t->Rotate(Vector3(0.0f, 0.0f, Time::DeltaTime() * 5.0f * factor));
    float z = t->localEulerAngles().z;
    // Angles above 180 become negative before the clamp: 350 turns into -10 and is kept, where
    // clamping 350 itself would throw the swing to +30.
    if (z > 180.0f) z -= 360.0f;
    z = Mathf::Clamp(z, -_maxTilt, _maxTilt);
    Vector3 world = t->eulerAngles();
    t->SetEulerAngles(Vector3(world.x, world.y, z));
}
