#pragma once
// Creates the coin effect where money was picked up.
#include "core/MonoSingleton.h"
#include "platform/Math.h"

class Transform;

class ParticleManager : public MonoSingleton<ParticleManager> {
public:
    // Template of the coin effect (it removes itself when done).
    Ref<Transform> _coinParticle;

    // One coin effect one unit above spawnPos, no rotation, no parent.
    void SpawnCoinParticle(const Vector3& spawnPos);
};
