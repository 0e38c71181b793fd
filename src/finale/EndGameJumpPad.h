#pragma once
// The pad of the end-game jump skill: a trigger that launches the runner by _jumpOffset. It takes the
// runner's own collider (layer 8) at any time, and the runner's rig collider (layer 19) while the runner
// is on the end-game strip. It acts on every contact.
#include "core/GameLayers.h"
#include "platform/Component.h"
#include "platform/Math.h"

class EndGameJumpPad : public Behaviour {
public:
    Vector3 _jumpOffset{0.0f, 0.0f, 7.0f};

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    static constexpr int _playerLayer = GameLayers::Player;
    static constexpr int _playerRigLayer = GameLayers::StripRig;
};
