#pragma once
// A coin pickup: adds the current income to the player's money once.
#include "core/GameLayers.h"
#include "platform/Component.h"

class MoneyCollectable : public Behaviour {
protected:
    void OnTriggerEnter(Collider& other) override;

private:
    static constexpr int _playerLayer = GameLayers::Player;
    bool _isHit = false;
};
