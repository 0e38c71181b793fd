#pragma once
// A jump pad or ramp: launches the runner by a fixed offset on every contact. On the end-game strip it
// also answers the runner's rig (layer 19).
#include "core/GameLayers.h"
#include "course/CourseElement.h"
#include "platform/Math.h"

class JumpController : public CourseElement {
public:
    Vector3 _jumpOffset{0.0f, 0.0f, 7.0f};

    JumpController() : CourseElement(Kind::JumpPad) {}
    JumpController(const JumpController&) = default;

protected:
    void OnContact(Collider& other) override;

private:
    static constexpr int _playerLayer = GameLayers::Player;
    static constexpr int _rigLayer = GameLayers::StripRig;
};
