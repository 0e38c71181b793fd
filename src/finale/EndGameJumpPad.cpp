/*
 * Turns a trigger contact into one launch of the runner, judging by layer and game state which
 * colliders count and leaving a runner already in mid-jump alone.
 */
#include "finale/EndGameJumpPad.h"

#include "platform/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"

void EndGameJumpPad::OnTriggerEnter(Collider& other) {
    int layer = other.gameObject()->layer();
    bool onStrip = PlayerController::PlayerState == PlayerController::PlayerStates::OnFinishWall;
    if (layer != _playerLayer && !(onStrip && layer == _playerRigLayer)) return;
    // Searched for upward from the collider, so a contact by a child part still reaches the
    // runner's movement.
    PlayerMovementController* movement = other.GetComponentInParent<PlayerMovementController>();
    // The runner's two colliders meet the pad together: one launch.
    if (!movement || movement->IsJumping) return;
    movement->Jump(_jumpOffset);
    Haptics::Play(Haptics::Kind::MediumImpact);
}
