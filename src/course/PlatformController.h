#pragma once
// A speed road: its first contact with the runner (the entry volume) changes the runner's speed and the
// camera's framing; every later contact (the exit volume at its end) brings the start speed back.
#include "core/GameLayers.h"
#include "course/CourseElement.h"

class PlatformController : public CourseElement {
public:
    float _playerSpeedMultiplier = 1.0f;
    float _camOffset = 0.0f;

    PlatformController() : CourseElement(Kind::SpeedRoad) {}
    PlatformController(const PlatformController&) = default;
    bool isPlayerEnter() const { return _isPlayerEnter; }

protected:
    void OnContact(Collider& other) override;

private:
    static constexpr int _playerLayer = GameLayers::Player;
    bool _isPlayerEnter = false;
};
