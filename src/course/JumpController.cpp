/*
 * Launches the runner through its movement controller each time it lands on the pad, with no hit
 * flag to stop repeats. The animator is merely enabled, which starts the pad's own motion.
 */
#include "course/JumpController.h"

#include "platform/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Animator.h"
#include "player/PlayerController.h"
#include "player/PlayerMovementController.h"

void JumpController::OnContact(Collider& other) {
    const int layer = other.gameObject()->layer();
    // The rig's layer counts only in this state; elsewhere the player layer alone can trigger a
    // launch.
    const bool onFinishWall = PlayerController::PlayerState == PlayerController::PlayerStates::OnFinishWall;
    if (layer != _playerLayer && !(onFinishWall && layer == _rigLayer)) return;
    // The pad's launch animation.
    if (Animator* animator = GetComponent<Animator>()) animator->SetEnabled(true);
    if (auto* movement = other.GetComponentInParent<PlayerMovementController>()) movement->Jump(_jumpOffset);
    Haptics::Play(Haptics::Kind::MediumImpact);
}
