#pragma once
// The trigger volume over a bridge: tells the game when the runner gets on (with the height it climbs
// over the bridge) and off. Leaving it once the level is lost or won tells nothing.
#include "core/GameLayers.h"
#include "course/CourseElement.h"

class BridgeController : public CourseElement {
public:
    float _targetYDifference = 0.0f;

    BridgeController() : CourseElement(Kind::Bridge) {}
    BridgeController(const BridgeController&) = default;
    bool isPlayerEnter() const { return _isPlayerEnter; }

protected:
    void OnContact(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static constexpr int _playerLayer = GameLayers::Player;
    bool _isPlayerEnter = false;
};
