#pragma once
// One cash pile of the end-game strip: physics bodies held still until the runner hits them, then blown
// apart. A pile pays Income × 10 into the level's money; the last pile of the strip wins the level.
// Only the strip's live run is paid or won: once the level's outcome is decided (stack used up, a
// continue offer pending, won or lost) a pile still bursts but neither pays nor wins.
#include "core/GameLayers.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <vector>

class Rigidbody;

class EndGameCashController : public Behaviour {
public:
    // Set by the strip builder on the last pile.
    bool IsLastCash = false;

    bool isHit() const { return _isHit; }
    // Money this pile has paid into the level (0 until hit, and for a hit after the outcome).
    float paid() const { return _paid; }
    const std::vector<Ref<Rigidbody>>& rigidbodies() const { return _rigidbodies; }

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    static constexpr int _playerLayer = GameLayers::Player;
    bool _isHit = false;
    float _paid = 0.0f;
    std::vector<Ref<Rigidbody>> _rigidbodies;
};
