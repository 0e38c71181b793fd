#pragma once
// A bump in the road: the runner hops once over it; the stack is not touched.
#include "core/GameLayers.h"
#include "course/CourseElement.h"

class Bumber : public CourseElement {
public:
    Bumber() : CourseElement(Kind::Bumper) {}
    Bumber(const Bumber&) = default;
    bool isHit() const { return _isHit; }

protected:
    void OnContact(Collider& other) override;

private:
    static constexpr int _playerLayer = GameLayers::Player;
    bool _isHit = false;
};
