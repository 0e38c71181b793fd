/*
 * Runs an obstacle from its frozen wait to its burst. Start schedules the rope simulation to
 * switch off, and the first contact by the runner switches it back on, cuts the rope, plays the
 * effects, queues the object's destruction and then charges the runner's stack. The hit flag joins
 * these paths: it limits the obstacle to one hit and keeps the scheduled freeze from stopping a
 * rope already cut.
 */
#include "finale/EndGameObstacle.h"

#include "core/Brevlon.h"
#include "core/PersistData.h"
#include "platform/GameObject.h"
#include "platform/audio/Audio.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/TextMesh.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rope.h"
#include "platform/physics/RopeCutter.h"
#include "platform/physics/RopeSolver.h"
#include "platform/physics/RopeUpdater.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"

#include <algorithm>
#include <string>

void EndGameObstacle::Awake() {
    _obstacleNumberText = GetComponentInChildren<TextMesh>(true);
    _ropeSolver = GetComponentInChildren<RopeSolver>(true);
    _rope = GetComponentInChildren<Rope>(true);
    _ropeUpdater = GetComponentInChildren<RopeUpdater>(true);
    _ropeCutter = GetComponentInChildren<RopeCutter>(true);
}

// The reduction is taken off the stored number itself, so a second call would subtract it again.
// With a reduction of 10, a 30 becomes 20 and a 5 becomes 0.
void EndGameObstacle::SetObstacleSettings(int order) {
    _obstacleOrder = order;
    ObstacleNumber = std::max(0, ObstacleNumber - PersistData::Instance().EndGameObstacleHealthReduceAmount);
    ShowNumber();
}

void EndGameObstacle::Start() {
    ShowNumber();
    Ref<RopeSolver> solver = _ropeSolver;
    Ref<RopeUpdater> updater = _ropeUpdater;
    // The rope is switched off by a scheduled action and not directly in Start, which is why the
    // action has to check for a hit that came first.
    StartRoutine(Brevlon::WaitAndAction(0.0f, [this, solver, updater] {
        // A hit in the very first frame has already set the rope free.
        if (_isHit) return;
        if (RopeSolver* s = solver.Get()) s->SetEnabled(false);
        if (RopeUpdater* u = updater.Get()) u->SetEnabled(false);
    }));
}

void EndGameObstacle::ShowNumber() {
    if (TextMesh* label = _obstacleNumberText.Get()) label->SetText(std::to_string(ObstacleNumber));
}

void EndGameObstacle::OnTriggerEnter(Collider& other) {
    // The flag is set before any effect runs, because the obstacle stays in the scene for another
    // second and further contacts in that time must not charge again.
    if (_isHit || other.gameObject()->layer() != _playerLayer) return;
    _isHit = true;
    Haptics::Play(Haptics::Kind::SoftImpact);

    if (RopeSolver* solver = _ropeSolver.Get()) {
        solver->SetEnabled(true);
        solver->SetDamping(0.1f);
        solver->ApplySettings();
    }
    if (RopeUpdater* updater = _ropeUpdater.Get()) updater->SetEnabled(true);
    // Hides the label's parent, so whatever else sits under that holder disappears with the
    // number.
    if (TextMesh* label = _obstacleNumberText.Get())
        if (Transform* holder = label->transform()->parent()) holder->gameObject()->SetActive(false);
    // The delay leaves the object alive for the rest of this handler and gives the rope and the
    // particles a second to be seen.
    Destroy(gameObject(), 1.0f);

    float runnerX = other.transform()->position().x;
    if (RopeCutter* cutter = _ropeCutter.Get()) cutter->CutAt(runnerX);
    Audio::Play(Audio::Sound::RopeTear);

    if (GameObject* burst = _explodeParticle.Get()) {
        Brevlon::SetX_Pos(burst->transform(), runnerX);
        burst->SetActive(true);
    }
    // The colour is read from the body at the moment of the hit, so the burst matches whatever
    // group colour the obstacle was given.
    if (MeshRenderer* body = GetComponentInChildren<MeshRenderer>(true)) {
        Color colour = body->material()->color();
        for (ParticleSystem* particles : GetComponentsInChildren<ParticleSystem>(true)) {
            particles->main().startColor = colour;
            particles->Play();
        }
    }

    // The strip charges only while its run is on: after the use-up, the win or a loss the runner may
    // still slide into obstacles, and those must not spend the stack again.
    if (PlayerController::PlayerState != PlayerController::PlayerStates::OnFinishWall) return;
    // The number already has the health reduction taken off; the destroy power comes off here. A
    // 50 against a power of 20 charges 30, and a 10 charges 0, since a negative charge is ruled
    // out.
    if (PlayerStackController* stack = other.GetComponentInParent<PlayerStackController>())
        stack->EndGameTakeDamage(std::max(0, ObstacleNumber - PersistData::Instance().EndGameDestroyPower));
}
