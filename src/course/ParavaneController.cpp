/*
 * Writes the runner's side into a static field of the movement controller. Entering works once and
 * arrives through the contact queue; leaving is handled directly and clears the side each time.
 */
#include "course/ParavaneController.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/PlayerMovementController.h"

using Sides = PlayerMovementController::ParavaneSides;

void ParavaneController::OnContact(Collider& other) {
    if (_isHit || other.gameObject()->layer() != _playerLayer) return;
    _isHit = true;
    PlayerMovementController::ParavaneSide =
        other.transform()->position().x <= 0.0f ? Sides::Left : Sides::Right;
}

void ParavaneController::OnTriggerExit(Collider& other) {
    if (other.gameObject()->layer() == _playerLayer) PlayerMovementController::ParavaneSide = Sides::None;
}
