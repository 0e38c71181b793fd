/*
 * Clones the coin template on each call; without a template nothing appears.
 */
#include "ui/ParticleManager.h"

#include "platform/GameObject.h"

void ParticleManager::SpawnCoinParticle(const Vector3& spawnPos) {
    if (Transform* coin = _coinParticle.Get())
        Instantiate(coin->gameObject(), spawnPos + Vec3::up, QuaternionIdentity());
}
