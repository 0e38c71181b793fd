/*
 * Pays out a coin inside the physics pass, without the contact queue: both money totals grow, then
 * the effects play and the object goes.
 */
#include "course/MoneyCollectable.h"

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "core/PersistData.h"
#include "platform/GameObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "ui/ParticleManager.h"

void MoneyCollectable::OnTriggerEnter(Collider& other) {
    int layer = other.gameObject()->layer();
    // The runner itself and the two colliders of its rig pick money up.
    if (_isHit || (layer != _playerLayer && layer != GameLayers::RunnerRig && layer != GameLayers::StripRig))
        return;
    PersistData& data = PersistData::Instance();
    data.Money += data.Income;
    if (LevelManager* level = LevelManager::Instance()) level->InGameMoney += data.Income;
    if (ParticleManager* particles = ParticleManager::Instance()) particles->SpawnCoinParticle(transform()->position());
    // Raised after both totals have changed, so listeners read the new amounts.
    EventManager::OnIncomeChange.Invoke();
    Haptics::Play(Haptics::Kind::SoftImpact);
    // Several runner colliders can touch one coin, and this flag keeps it to one payment.
    _isHit = true;
    Destroy(gameObject());
}
