/*
 * Turns the player's trigger contacts into bridge events, using a flag so that repeated contact
 * announces one entry.
 */
#include "course/BridgeController.h"

#include "core/EventManager.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

void BridgeController::OnContact(Collider& other) {
    if (_isPlayerEnter || other.gameObject()->layer() != _playerLayer) return;
    EventManager::OnEnterBridge.Invoke(_targetYDifference);
    // Set after the event, so handlers of OnEnterBridge still see isPlayerEnter() as it was
    // before, false.
    _isPlayerEnter = true;
}

void BridgeController::OnTriggerExit(Collider& other) {
    using States = PlayerController::PlayerStates;
    const States state = PlayerController::PlayerState;
    if (state == States::Dead || state == States::Finish || other.gameObject()->layer() != _playerLayer)
        return;
    EventManager::OnExitBridge.Invoke();
    // Clearing the flag lets a later contact announce the bridge again.
    _isPlayerEnter = false;
}
