/*
 * Makes the runner hop on its first contact only: the hit flag blocks repeats, and the object
 * leaves its own layer for the default one.
 */
#include "course/Bumber.h"

#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "player/PlayerController.h"

void Bumber::OnContact(Collider& other) {
    if (_isHit || other.gameObject()->layer() != _playerLayer) return;
    if (auto* player = other.GetComponentInParent<PlayerController>()) player->JumpOnBumber();
    Haptics::Play(Haptics::Kind::MediumImpact);
    _isHit = true;
    gameObject()->SetLayer(GameLayers::Default);
}
