/*
 * Compares the runner's level with the gate's cost in two places: each frame to colour the label,
 * and on each contact to choose between sending the runner onto the parent spline and bouncing it
 * back. Both use the same test, so the label's colour agrees with what a contact will do at that
 * level. The label follows the player found in Start, while a contact takes its player from the
 * collider that touched. The spline is also found in Start, and a contact needs it before it can
 * let a runner through.
 */
#include "course/SplineGateController.h"

#include "core/LevelStats.h"
#include "platform/GameObject.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/TextMesh.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/spline/SplineComputer.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"

#include <sstream>

namespace {
const Color Affordable(0.14f, 0.94f, 0.0f, 1.0f);
const Color TooDear(1.0f, 0.0f, 0.0f, 1.0f);

// The general number format: 25 shows as "25", 2.5 as "2.5".
std::string General(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

SplineComputer* SplineGateController::splinePath() const {
    return _splineComputer.Get();
}

void SplineGateController::Start() {
    _playerController = FindObjectOfType<PlayerController>();
    _splineComputer = GetComponentInParent<SplineComputer>();
    if (TextMesh* label = _costText.Get()) label->SetText(General(_cost));
}

void SplineGateController::Update() {
    TextMesh* label = _costText.Get();
    PlayerController* player = _playerController.Get();
    if (!label || !player) return;
    // A level equal to the cost is enough: at cost 5, level 5 shows green and level 4 shows red.
    label->SetColor(_cost <= static_cast<float>(player->PlayerLevel) ? Affordable : TooDear);
}

void SplineGateController::OnContact(Collider& other) {
    if (other.gameObject()->layer() != _playerLayer) return;
    PlayerController* player = other.GetComponentInParent<PlayerController>();
    if (!player) return;
    if (_cost <= static_cast<float>(player->PlayerLevel)) {
        SplineComputer* path = _splineComputer.Get();
        // With no spline above the gate, an affordable contact does nothing and counts as neither
        // a pass nor a crash.
        if (!path) return;
        // The runner keeps swerving on the path unless the path's gate is a money gate.
        const SplineGateController* pathGate = path->GetComponentInChildren<SplineGateController>();
        // The type comes from the first gate found under the path, which need not be this one if
        // the path holds several.
        if (pathGate && pathGate->_gateType != GateTypes::Money)
            if (auto* movement = player->GetComponent<PlayerMovementController>())
                movement->IsOnSplineSwerve = true;
        player->StartFollowSpline(path);
        LevelStats::GatePassed(_cost);
    } else {
        CarCrashDoor();
        if (auto* movement = other.GetComponentInParent<PlayerMovementController>())
            movement->BounceBackGate(1.5f);
        LevelStats::GateCrashed();
    }
}

void SplineGateController::CarCrashDoor() {
    if (MeshRenderer* door = GetComponent<MeshRenderer>())
        for (const auto& material : door->materials()) {
            // The door's own alpha is kept, so only its hue flashes; two yoyo loops of 0.5 s go to
            // red and back.
            Color red(1.0f, 0.0f, 0.0f, material->color().a);
            Tweens::Color(material.get(), red, 0.5f).SetLoops(2, Tween::LoopType::Yoyo);
        }
    Haptics::Play(Haptics::Kind::Failure);
    if (SpriteRenderer* money = _moneySprite.Get())
        Tweens::Color(money, Color(1.0f, 0.4f, 0.4f, 1.0f), 0.5f).SetLoops(2, Tween::LoopType::Yoyo);
    Tweens::PunchScale(transform(), Vector3(0.1f), 0.5f, 10, 1.0f);
}
