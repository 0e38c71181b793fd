/*
 * Sends its flag before setting it, so the first contact passes false and later ones true.
 */
#include "course/PlatformController.h"

#include "core/EventManager.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void PlatformController::OnContact(Collider& other) {
    if (other.gameObject()->layer() != _playerLayer) return;
    EventManager::ChangeSpeedOnRoads.Invoke(_playerSpeedMultiplier, _isPlayerEnter, _camOffset);
    _isPlayerEnter = true;
}
