/*
 * Moves an obstacle in its chosen pattern and settles the runner's first contact with it. Start
 * launches a routine that waits, then sets up either an endless tween or a repeating timer whose
 * calls each play one trip out and back. OnContact stops the obstacle's own tweens, makes it hop
 * the runner or fade out, and then takes the damage from the stack.
 */
#include "course/ObstacleController.h"

#include "core/GameLayers.h"
#include "core/LevelStats.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"
#include "player/PlayerStackController.h"

namespace {
constexpr float VerticalHeight = 0.752f;
constexpr float GroundToUpHeight = 0.8f;
constexpr float VerticalPeriod = 8.0f;
constexpr float GroundToUpPeriod = 3.0f;
} // namespace

void ObstacleController::Start() {
    StartRoutine(StartMoving());
}

Routine ObstacleController::StartMoving() {
    co_await WaitForSeconds{_moveStartDelay};
    Transform* t = transform();
    switch (_obstacleType) {
    case ObstacleType::Stay:
        break;
    case ObstacleType::MoveHorizontal:
        // Swings between the start x and its mirror image: from x = 2 to -2 is 4 units, so 2 s
        // each way. An obstacle placed at local x = 0 does not move.
        Tweens::MoveLocalX(t, -t->localPosition().x, 2.0f)
            .SetSpeedBased()
            .SetEase(Ease::Linear)
            .SetLoops(-1, Tween::LoopType::Yoyo);
        break;
    case ObstacleType::Vertical:
        // Holds the height to move to, not the one it starts from.
        _startYPos = VerticalHeight;
        // With a delay of 1 s, the first move comes at 2 s and the next at 10 s.
        InvokeRepeating([this] { UpnDown(); }, _moveStartDelay, VerticalPeriod);
        break;
    case ObstacleType::GroundToUp:
        StartGroundToUp();
        break;
    case ObstacleType::AxObstacle:
        // The swing turns the parent while the rise moves this object, so the two motions combine.
        if (Transform* pivot = t->parent())
            Tweens::RotateLocal(pivot, Vector3(0.0f, 0.0f, 45.0f), 50.0f)
                .SetSpeedBased()
                .SetEase(Ease::Linear)
                .SetLoops(-1, Tween::LoopType::Yoyo);
        StartGroundToUp();
        break;
    case ObstacleType::RotateLab:
        // Incremental loops add 60 degrees each time, so the turn goes on instead of snapping
        // back.
        Tweens::Rotate(t, Vector3(0.0f, 60.0f, 0.0f), 3.0f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, Tween::LoopType::Incremental);
        break;
    }
}

void ObstacleController::StartGroundToUp() {
    _startYPos = GroundToUpHeight;
    InvokeRepeating([this] { GroundToUp(); }, _moveStartDelay, GroundToUpPeriod);
}

void ObstacleController::UpnDown() {
    // Two yoyo loops make one trip out and back. From y = 0 that is 0.376 s each way, well inside
    // the 8 s period.
    Tweens::MoveLocalY(transform(), _startYPos, 2.0f)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetLoops(2, Tween::LoopType::Yoyo);
}

void ObstacleController::GroundToUp() {
    Tweens::MoveLocalY(transform(), _startYPos, 1.65f)
        .SetSpeedBased()
        .SetEase(Ease::Linear)
        .SetLoops(2, Tween::LoopType::Yoyo);
}

void ObstacleController::OnContact(Collider& other) {
    if (_isHit || other.gameObject()->layer() != _playerLayer) return;
    Haptics::Play(Haptics::Kind::HeavyImpact);
    _isHit = true;
    gameObject()->SetLayer(GameLayers::Default);
    // The axe's swing on the parent and the repeating timer go on.
    Tweens::Kill(transform());
    if (_isBumper) {
        if (auto* player = other.GetComponentInParent<PlayerController>())
            if (auto* movement = player->GetComponent<PlayerMovementController>()) movement->JumpOnBumper();
    } else {
        // Everything the obstacle shows fades with it, not only its own mesh.
        for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>()) {
            auto material = renderer->material();
            // An opaque material would ignore the falling alpha, so it is switched before the
            // fade.
            if (!material->isTransparent()) material->SetShader(Material::Shader::Transparent);
            Tweens::Fade(material.get(), 0.0f, 1.0f);
        }
    }
    if (auto* stack = other.GetComponentInParent<PlayerStackController>()) {
        auto* player = stack->GetComponent<PlayerController>();
        // The loss is measured from the count before and after, as the stack may lose a number
        // other than the damage asked for.
        const int before = player ? player->PlayerLevel : 0;
        stack->TakeDamageEnemy(_givenDamageAmount, false);
        LevelStats::Add(LevelStats::Cause::ToHazards, before - (player ? player->PlayerLevel : 0));
    }
}
