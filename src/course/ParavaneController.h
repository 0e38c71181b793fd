#pragma once
// A divider along the lane's centre line: a runner that enters it is held on the side it entered on
// (x at or below 0: left) until it leaves. The side is set once; it is cleared on every exit.
#include "core/GameLayers.h"
#include "course/CourseElement.h"

class ParavaneController : public CourseElement {
public:
    ParavaneController() : CourseElement(Kind::Divider) {}
    ParavaneController(const ParavaneController&) = default;

protected:
    void OnContact(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static constexpr int _playerLayer = GameLayers::Player;
    bool _isHit = false;
};
