/*
 * Freezes a pile's bodies at the start and releases them with an explosion on the first player
 * contact. The burst comes whatever the runner's state; money and the win follow only while that
 * state is OnFinishWall.
 */
#include "finale/EndGameCashController.h"

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "platform/GameObject.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"

void EndGameCashController::Start() {
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>()) {
        body->SetIsKinematic(true);
        _rigidbodies.emplace_back(body);
    }
}

void EndGameCashController::OnTriggerEnter(Collider& other) {
    if (_isHit || other.gameObject()->layer() != _playerLayer) return;
    _isHit = true;
    Haptics::Play(Haptics::Kind::SoftImpact);
    Audio::Play(Audio::Sound::CashPile);
    Vector3 centre = transform()->position() + Vector3(0.0f, 1.0f, 0.0f);
    for (const Ref<Rigidbody>& ref : _rigidbodies) {
        if (Rigidbody* body = ref.Get()) {
            // Forces do not move a kinematic body, so it is released before the push.
            body->SetIsKinematic(false);
            body->AddExplosionForce(500.0f, centre, 3.0f, 3.0f);
        }
    }
    if (PlayerController::PlayerState != PlayerController::PlayerStates::OnFinishWall) return;
    if (LevelManager* level = LevelManager::Instance()) {
        // An Income of 2.5 pays 25. It is added before the win is announced below, so listeners
        // find the money already counted.
        _paid = PersistData::Instance().Income * 10.0f;
        level->InGameMoney += _paid;
    }
    if (IsLastCash) EventManager::OnGameWin.Invoke();
}
